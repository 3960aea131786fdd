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
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::optional<PdfInfo> pdfInfo(const QString& path)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(out);
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(out);
    if (!pages.hasMatch())
        return std::nullopt;
    PdfInfo info;
    info.pages = pages.captured(1).toInt();
    if (size.hasMatch())
        info.pageSizePt = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    return info;
}

QString pdfText(const QString& path) { return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}); }

QStringList pdfPageTexts(const QString& path)
{
    QStringList pages = pdfText(path).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfFonts(const QString& path) { return run(QStringLiteral("pdffonts"), {path}); }

} // namespace testsupport
