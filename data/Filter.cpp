/*
 * Compiles a window's filter expression into an SQL condition with bound parameters. A
 * hand-written tokenizer (advance) keeps one token of look-ahead in m_token. A recursive descent
 * over OR, AND, NOT or brackets, and single comparisons builds the SQL text from the inside out.
 * Each literal is pushed into the params vector in the same order as its ? appears in the text.
 * Every comparison must involve a field: it is found case-insensitively among the non-calculated
 * fields, and its type decides how the literal converts and whether NOCASE or casefold() is used.
 * A counter limits the nesting depth, and each syntax problem throws EngineError(InvalidFilter)
 * with a one-based position.
 */
#include "data/Filter.h"

#include "core/SystemFormats.h"
#include "data/CaseFold.h"
#include "data/EngineError.h"
#include "data/FieldValues.h"
#include "data/Sqlite.h"

#include <QStringList>

namespace data {

namespace {

// AND, OR, NOT, NULL, TRUE and FALSE are recognised in any letter case. A double-quoted name and a
// bracketed name both become Name.
enum class Tok { End, Name, String, Number, Op, LParen, RParen, And, Or, Not, Null, True, False };

struct Token {
    Tok kind = Tok::End;
    QString text;
    // The offset of the token's first character, after any spaces are skipped; error() reports it
    // plus one.
    int position = 0;
};

class Parser {
public:
    Parser(const QString& expression, const QList<FieldDef>& fields, FilterOptions options, const QString& table)
        : m_text(expression), m_fields(fields), m_options(options), m_table(table)
    {
        // Reads the first token, so m_token always holds the next token not yet consumed.
        advance();
    }

    SqlCondition parse()
    {
        SqlCondition out;
        out.sql = orExpr(out.params);
        // The whole text must be consumed here. A second comparison without AND or OR, as in A = 1
        // B = 2, stops at B and is refused.
        if (m_token.kind != Tok::End)
            error(QStringLiteral("unexpected \"%1\"").arg(m_token.text));
        return out;
    }

private:
    // Either a field, given by its index in m_fields, or a literal token. comparison() moves the
    // field to the left side.
    struct Operand {
        bool isField = false;
        int field = -1;
        Token literal;
    };

    [[noreturn]] void error(const QString& what) const
    {
        throw EngineError(
            InvalidFilter,
            QStringLiteral("Filter of table \"%1\": %2 at position %3").arg(m_table, what).arg(m_token.position + 1));
    }

    void advance()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_token = Token();
        m_token.position = int(m_pos);
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_token.kind = c == QLatin1Char('(') ? Tok::LParen : Tok::RParen;
            m_token.text = c;
            ++m_pos;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Single quotes make a text; double quotes and [ ] make a field name. Inside quotes a
            // doubled quote stands for one, so 'it''s' reads as it's. Brackets have no such escape
            // and end at the first ].
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString value;
            ++m_pos;
            bool closed = false;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == close) {
                    if (close != QLatin1Char(']') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == close) {
                        value += close;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    closed = true;
                    break;
                }
                value += m_text[m_pos++];
            }
            if (!closed)
                error(QStringLiteral("unterminated quote"));
            m_token.kind = c == QLatin1Char('\'') ? Tok::String : Tok::Name;
            m_token.text = value;
        } else if (c.isDigit() || (c == QLatin1Char('-') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())
                   || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            // A number starts with a digit, or with - or . before a digit, and then takes digits
            // and dots without counting the dots. So 1.2.3 becomes one Number token, which
            // literalFor later rejects.
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_token.kind = Tok::Number;
            m_token.text = m_text.mid(start, m_pos - start);
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            // The comparisons SQL knows, the two-character ones first; "!=" is "<>".
            static const QStringList operators{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                               QStringLiteral("!="), QStringLiteral("="),  QStringLiteral("<"),
                                               QStringLiteral(">")};
            QString op;
            for (const QString& known : operators)
                if (QStringView(m_text).mid(m_pos).startsWith(known)) {
                    op = known;
                    break;
                }
            // Reached, for example, by a lone "!" that is not followed by "=".
            if (op.isEmpty())
                error(QStringLiteral("unknown operator \"%1\"").arg(c));
            m_pos += op.size();
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            m_token.kind = Tok::Op;
            m_token.text = op;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_pos++;
            while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
                ++m_pos;
            m_token.text = m_text.mid(start, m_pos - start);
            const QString upper = m_token.text.toUpper();
            m_token.kind = upper == QLatin1String("AND") ? Tok::And
                : upper == QLatin1String("OR")           ? Tok::Or
                : upper == QLatin1String("NOT")          ? Tok::Not
                : upper == QLatin1String("NULL")         ? Tok::Null
                : upper == QLatin1String("TRUE")         ? Tok::True
                : upper == QLatin1String("FALSE")        ? Tok::False
                                                         : Tok::Name;
        } else {
            error(QStringLiteral("unexpected character \"%1\"").arg(c));
        }
    }

    // Every AND, OR, NOT and "(" can nest the SQL condition one level deeper, and this parser's
    // own recursion too. SQLite's parser refuses somewhat over 40 levels of brackets (its stack
    // holds 100 entries) and a deep enough recursion would run out of stack, so a filter stops
    // before either; the windows' own filters use a handful.
    void countNesting()
    {
        // Counts ORs, ANDs, NOTs and opening brackets over the whole expression, not only the
        // current depth, so 31 ORs in a row are refused too.
        if (++m_nesting > MaxNesting)
            error(QStringLiteral("more than %1 ANDs, ORs, NOTs and brackets").arg(MaxNesting));
    }

    // OR binds loosest. A = 1 OR B = 2 AND C = 3 compiles to (A OR (B AND C)), and each further OR
    // wraps the result so far, which keeps the left-to-right grouping.
    QString orExpr(std::vector<Value>& params)
    {
        QString left = andExpr(params);
        while (m_token.kind == Tok::Or) {
            countNesting();
            advance();
            left = QStringLiteral("(%1 OR %2)").arg(left, andExpr(params));
        }
        return left;
    }

    QString andExpr(std::vector<Value>& params)
    {
        QString left = unary(params);
        while (m_token.kind == Tok::And) {
            countNesting();
            advance();
            left = QStringLiteral("(%1 AND %2)").arg(left, unary(params));
        }
        return left;
    }

    QString unary(std::vector<Value>& params)
    {
        // NOT takes only one unary operand, so NOT A = 1 AND B = 2 negates only the first
        // comparison.
        if (m_token.kind == Tok::Not) {
            countNesting();
            advance();
            return QStringLiteral("(NOT %1)").arg(unary(params));
        }
        if (m_token.kind == Tok::LParen) {
            countNesting();
            advance();
            // The brackets add no SQL brackets of their own, because every OR, AND, NOT and
            // comparison already wraps its result.
            const QString inner = orExpr(params);
            if (m_token.kind != Tok::RParen)
                error(QStringLiteral("missing \")\""));
            advance();
            return inner;
        }
        return comparison(params);
    }

    Operand operand()
    {
        Operand o;
        switch (m_token.kind) {
        case Tok::Name: {
            o.isField = true;
            o.field = -1;
            // If two fields match, the later one wins. A calculated field is skipped, so naming it
            // reports FieldNotFound.
            for (int i = 0; i < m_fields.size(); ++i)
                if (m_fields[i].name.compare(m_token.text, Qt::CaseInsensitive) == 0 && !m_fields[i].calculated)
                    o.field = i;
            // Uses FieldNotFound rather than InvalidFilter, so a caller can tell an unknown field
            // from a syntax error.
            if (o.field < 0)
                throw EngineError(
                    FieldNotFound,
                    QStringLiteral("Filter of table \"%1\": field \"%2\" not found").arg(m_table, m_token.text));
            break;
        }
        case Tok::String:
        case Tok::Number:
        case Tok::Null:
        case Tok::True:
        case Tok::False:
            o.literal = m_token;
            break;
        default:
            error(QStringLiteral("a field or a value expected"));
        }
        advance();
        return o;
    }

    // Swapping the sides reverses the direction: 5 < Qty becomes Qty > 5, while = and <> stay as
    // they are.
    static QString flipped(const QString& op)
    {
        if (op == QLatin1String("<"))
            return QStringLiteral(">");
        if (op == QLatin1String(">"))
            return QStringLiteral("<");
        if (op == QLatin1String("<="))
            return QStringLiteral(">=");
        if (op == QLatin1String(">="))
            return QStringLiteral("<=");
        return op;
    }

    QString comparison(std::vector<Value>& params)
    {
        Operand left = operand();
        if (m_token.kind != Tok::Op)
            error(QStringLiteral("a comparison operator expected"));
        QString op = m_token.text;
        advance();
        Operand right = operand();
        // A comparison of two literals, such as 1 = 1, is refused.
        if (!left.isField && !right.isField)
            error(QStringLiteral("a comparison needs a field"));
        if (!left.isField) {
            std::swap(left, right);
            op = flipped(op);
        }
        const FieldDef& field = m_fields[left.field];
        const bool text = field.type == FieldType::Text;
        // NOCASE applies only when the field is text and the options ask to ignore case.
        const QString collate = text && m_options.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
        const QString column = sqlite::quote(field.name);
        const bool equality = op == QLatin1String("=") || op == QLatin1String("<>");

        // Two fields compare column against column. A case-insensitive = or <> between two text
        // fields uses casefold() on both sides, because NOCASE folds only ASCII letters.
        if (right.isField) {
            // NOCASE folds only A-Z: ignoring the case of every letter compares folded texts.
            if (!collate.isEmpty() && equality && m_fields[right.field].type == FieldType::Text)
                return QStringLiteral("(casefold(%1) %2 casefold(%3))")
                    .arg(column, op, sqlite::quote(m_fields[right.field].name));
            return QStringLiteral("(%1%2 %3 %4)").arg(column, collate, op, sqlite::quote(m_fields[right.field].name));
        }

        const Token& lit = right.literal;
        // With any other operator, a comparison against NULL compiles to the constant 0, so it
        // matches no row.
        if (lit.kind == Tok::Null) {
            if (op == QLatin1String("="))
                return QStringLiteral("(%1 IS NULL)").arg(column);
            if (op == QLatin1String("<>"))
                return QStringLiteral("(%1 IS NOT NULL)").arg(column);
            return QStringLiteral("0");
        }
        if (text && lit.kind == Tok::String) {
            const QString s = lit.text;
            // The '' test also accepts NULL, because fromStored stores an empty text as NULL.
            if (s.isEmpty() && (op == QLatin1String("=") || op == QLatin1String("<>")))
                return op == QLatin1String("=") ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column)
                                                : QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column);
            // A text with letters NOCASE does not fold is compared folded (the rare case:
            // NOCASE stays for the rest, as fast as it is).
            const bool foldAll = m_options.caseInsensitive && equality && casefold::hasFoldBeyondAscii(s);
            // Example: Customer = 'stand*' binds 5 and then 'stand', in the order of the two ?s,
            // and compares the first five characters. The star works only with = and <>; with
            // other operators it is an ordinary character.
            if (!m_options.noPartialCompare && s.endsWith(QLatin1Char('*')) && equality) {
                const QString prefix = s.chopped(1);
                // The length is counted in code points through toUcs4, not in UTF-16 units, so a
                // character outside the Basic Multilingual Plane counts once, as substr counts it.
                params.push_back(Value(qint64(prefix.toUcs4().size())));  // substr counts characters
                if (foldAll) {
                    // The prefix is folded here and the column's first characters are folded by
                    // casefold(), so both sides compare in the same folded form.
                    params.push_back(Value(casefold::folded(prefix)));
                    return QStringLiteral("(%1 IS NOT NULL AND casefold(substr(%1, 1, ?)) %2 ?)").arg(column, op);
                }
                params.push_back(Value(prefix));
                return QStringLiteral("(%1 IS NOT NULL AND substr(%1, 1, ?) %2 ?%3)").arg(column, op, collate);
            }
            if (foldAll) {
                params.push_back(Value(casefold::folded(s)));
                return QStringLiteral("(casefold(%1) %2 ?)").arg(column, op);
            }
        }
        // Any other literal is converted for the field's type and bound. A NULL column never
        // satisfies the comparison, which matches the rule that empty fields compare false.
        params.push_back(literalFor(field, lit));
        return QStringLiteral("(%1%2 %3 ?)").arg(column, collate, op);
    }

    Value literalFor(const FieldDef& field, const Token& lit) const
    {
        switch (lit.kind) {
        case Tok::True:
            return Value(true);
        case Tok::False:
            return Value(false);
        case Tok::Number: {
            bool ok = false;
            // The token must parse as a double for every field type. A Text field then compares
            // with the token's own text, so 007 stays 007.
            const double d = lit.text.toDouble(&ok);
            if (!ok)
                error(QStringLiteral("\"%1\" is not a number").arg(lit.text));
            switch (field.type) {
            case FieldType::Text:
                return Value(lit.text);
            case FieldType::Currency:
                // An amount that Money cannot hold throws MoneyOverflow, which becomes a filter
                // error naming the field.
                try {
                    return Value(core::Money::fromDouble(d));
                } catch (const core::MoneyOverflow&) {
                    error(QStringLiteral("%1 is too large an amount for field \"%2\"").arg(lit.text, field.name));
                }
            case FieldType::Float:
                return Value(d);
            default: {
                // A whole number past the 64-bit range still compares rightly as a double.
                bool whole = false;
                // Integer-like fields prefer an exact 64-bit integer; a number with a fraction
                // stays a double.
                const qlonglong n = lit.text.toLongLong(&whole);
                return whole ? Value(n) : Value(d);
            }
            }
        }
        case Tok::String:
            if (field.type == FieldType::Text)
                return Value(lit.text);
            try {
                // A quoted value for a non-text field is converted as fromString would store it,
                // so a date in the system's short format or in ISO form compares against the
                // stored day number. A failed conversion is reported as InvalidFilter instead of
                // InvalidValue.
                return convert::fromString(field, lit.text, m_table);
            } catch (const EngineError&) {
                error(QStringLiteral("'%1' does not suit field \"%2\"").arg(lit.text, field.name));
            }
        default:
            break;
        }
        return Value();
    }

    // These are references, not copies, so the expression and the field list must outlive the
    // Parser; compileFilter builds and uses the Parser within one call.
    const QString& m_text;
    const QList<FieldDef>& m_fields;
    FilterOptions m_options;
    QString m_table;
    qsizetype m_pos = 0;
    Token m_token;
    static constexpr int MaxNesting = 30;
    int m_nesting = 0;
};

}  // namespace

SqlCondition compileFilter(const QString& expression, const QList<FieldDef>& fields, FilterOptions options,
                           const QString& table)
{
    // A blank expression gives a default SqlCondition, with no SQL text and no parameters.
    if (expression.trimmed().isEmpty())
        return SqlCondition();
    return Parser(expression, fields, options, table).parse();
}

}  // namespace data
