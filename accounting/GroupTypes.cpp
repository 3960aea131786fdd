/*
 * Keeps the eleven group type texts with their classes in one fixed table. From it come the type
 * list, the types of a class, a type's class, a transaction's type code and the types offered for
 * a group number. Every lookup walks the table from the top, so every list comes out in table
 * order.
 */
#include "accounting/GroupTypes.h"

#include <array>

namespace accounting {

namespace {

struct GroupType {
    const char* text;
    TypeClass typeClass;
};

constexpr std::array<GroupType, 11> kTypes{{
    {"Current assets", TypeClass::Asset},
    {"Long term assets", TypeClass::Asset},
    {"Other assets", TypeClass::Asset},
    {"Current liabilities", TypeClass::Liability},
    {"Long term liabilities", TypeClass::Liability},
    {"Other liabilities", TypeClass::Liability},
    {"Regular sales", TypeClass::Income},
    {"Other sales", TypeClass::Income},
    {"Direct expense", TypeClass::Expense},
    {"Indirect expense", TypeClass::Expense},
    {"Other expense", TypeClass::Expense},
}};

}  // namespace

const QStringList& groupTypes()
{
    // Built on the first call and kept from then on; every caller gets a reference to the same
    // list.
    static const QStringList types = [] {
        QStringList list;
        for (const GroupType& type : kTypes)
            list << QString::fromLatin1(type.text);
        return list;
    }();
    return types;
}

QStringList typesOfClass(TypeClass typeClass)
{
    QStringList list;
    for (const GroupType& type : kTypes)
        if (type.typeClass == typeClass)
            list << QString::fromLatin1(type.text);
    return list;
}

TypeClass typeClass(const QString& typeText)
{
    // Comparison is exact and case-sensitive, so "current assets" matches no entry and yields
    // TypeClass::None.
    for (const GroupType& type : kTypes)
        if (typeText == QLatin1String(type.text))
            return type.typeClass;
    return TypeClass::None;
}

QString transactionTypeCode(const QString& typeText)
{
    // The code follows from the class, not the text: "Regular sales" and "Other sales" both give
    // "I", and every asset or liability type gives an empty text.
    switch (typeClass(typeText)) {
    case TypeClass::Income:
        return QStringLiteral("I");
    case TypeClass::Expense:
        return QStringLiteral("E");
    default:
        return {};
    }
}

QStringList typesOfferedFor(const QString& numberText)
{
    // Only the first character decides: "15" gives assets, "310" income, and "4" or an empty text
    // falls through to expenses.
    const QChar first = numberText.isEmpty() ? QChar() : numberText.front();
    if (first == u'1')
        return typesOfClass(TypeClass::Asset);
    if (first == u'2')
        return typesOfClass(TypeClass::Liability);
    if (first == u'3')
        return typesOfClass(TypeClass::Income);
    return typesOfClass(TypeClass::Expense);
}

}  // namespace accounting
