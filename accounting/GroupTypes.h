#pragma once

// The eleven accounting group types with their classes and codes.

#include <QString>
#include <QStringList>

// The eleven accounting group types, the class each belongs to, the code a transaction of
// such a group carries, and the types offered for a group number. Type texts are stored in
// "Groups"."Type" exactly as written here and compared exactly (case-sensitive).
namespace accounting {

enum class TypeClass { None, Asset, Liability, Income, Expense };

// All eleven type texts in the order the type list shows them.
const QStringList& groupTypes();

// The types of one class, in list order (empty for TypeClass::None).
QStringList typesOfClass(TypeClass typeClass);

// The class of a type text; TypeClass::None for any text that is not one of the eleven.
TypeClass typeClass(const QString& typeText);

// "I" for an income type, "E" for an expense type, else an empty text.
QString transactionTypeCode(const QString& typeText);

// The types offered for a group number by its first character: "1" assets, "2" liabilities,
// "3" income, anything else (also an empty number) expenses.
QStringList typesOfferedFor(const QString& numberText);

}  // namespace accounting
