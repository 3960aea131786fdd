/*
 * Runs poppler's command-line tools as child processes and parses what they print. Every function
 * goes through run. run yields an empty string when a tool fails to start, runs past a minute,
 * crashes or exits nonzero. A failed tool therefore shows up as empty text, an empty word list or
 * no info, never as an error.
 */
#include "support/PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool still running after sixty seconds counts as failed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

std::optional<PdfInfo> pdfInfo(const QString& path)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(out);
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(out);
    // Only the page count is required; without a size line the size stays empty. From "Page size:
    // 595.276 x 841.89 pts" the size becomes 595.276 by 841.89.
    if (!pages.hasMatch())
        return std::nullopt;
    PdfInfo info;
    info.pages = pages.captured(1).toInt();
    if (size.hasMatch())
        info.pageSizePt = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString pdfText(const QString& path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QStringList pdfPageTexts(const QString& path)
{
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece, which is
    // dropped here.
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageStart(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // Counting "<page " lines numbers the words from page 1. Only the first word match on a line
    // is taken.
    int page = 0;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (line.contains(pageStart))
            ++page;
        const auto m = word.match(line);
        if (m.hasMatch())
            words.append({page, m.captured(5),
                          QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QString pdfFonts(const QString& path) { return run(QStringLiteral("pdffonts"), {path}); }

}  // namespace testsupport
