/*
 * giveMnemonics first collects the letters any sibling already marks. Each unmarked, non-separator
 * caption then gets an ampersand before a chosen free letter, which is added to the set so later
 * siblings avoid it. Each submenu is then done the same way with its own set.
 */
#include "widgets/Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace widgets {

namespace {

// The letter after a single "&" ("&&" is a literal ampersand), or a null character.
QChar markedLetter(const QString& text)
{
    // A lone ampersand as the last character marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Lower-cased so that "F" and "f" count as the same key.
        return text[i + 1].toLower();
    }
    return {};
}

// Where the mnemonic goes: word starts first, then any other letter or digit.
qsizetype choosePosition(const QString& text, const QSet<QChar>& taken)
{
    // Pass 0 accepts only word starts, pass 1 any free letter or digit; e.g. "Save As" with s
    // taken gets index 5, the A.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!c.isLetterOrNumber() || taken.contains(c.toLower()))
                continue;
            const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
            if (pass == 1 || wordStart)
                return i;
        }
    }
    // With every letter taken the caption is left unchanged.
    return -1;
}

}  // namespace

void giveMnemonics(const QList<QAction*>& actions)
{
    QSet<QChar> taken;
    for (const QAction* a : actions)
        if (const QChar c = markedLetter(a->text()); !c.isNull())
            taken.insert(c);
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        QString text = a->text();
        if (markedLetter(text).isNull()) {
            // Doubling every ampersand leaves the one inserted below as the caption's only mark.
            text.replace(QLatin1Char('&'), QStringLiteral("&&"));
            const qsizetype at = choosePosition(text, taken);
            if (at >= 0) {
                taken.insert(text[at].toLower());
                text.insert(at, QLatin1Char('&'));
                a->setText(text);
            }
        }
        // Submenus are handled even when their item had its own mark already.
        if (QMenu* sub = a->menu())
            giveMnemonics(sub->actions());
    }
}

}  // namespace widgets
