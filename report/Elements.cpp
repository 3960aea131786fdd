/*
 * Implements what text elements print, plus the font helper. DataText reads its own source, else
 * the print context's current row. SystemData builds date, time, page, record and title texts
 * after its prefix, all from the context except the clock time. Picture loads an image file.
 */
#include "report/Elements.h"

#include "core/Date.h"
#include "report/DataSource.h"

#include <QTime>

namespace report {

QFont font(const QString& family, double pointSize, unsigned style)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    // The style bits combine, e.g. Bold | Italic = 3 sets bold and italic but not underline.
    f.setBold(style & Bold);
    f.setItalic(style & Italic);
    f.setUnderline(style & Underline);
    return f;
}

QString DataText::printText(const PrintContext& context) const
{
    const DataSource* rows = source ? source : context.source;
    // At eof there is no current row, so the text is empty rather than the text of an invalid
    // value.
    if (!rows || rows->eof())
        return {};
    return format ? format(rows->value(field)) : rows->text(field);
}

QString SystemData::printText(const PrintContext& context) const
{
    const QString date = core::Date::fromQDate(context.date).format(context.dateFormat);
    switch (data) {
    case SystemDataKind::Date:
        return prefix + date;
    case SystemDataKind::Time:
        return prefix + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    case SystemDataKind::DateTime:
        return prefix + date + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm"));
    case SystemDataKind::PageNumber:
        return prefix + QString::number(context.pageNumber);
    case SystemDataKind::DetailNumber:
        return prefix + QString::number(context.recordNumber);
    case SystemDataKind::ReportTitle:
        return prefix + context.title;
    case SystemDataKind::PageCount:
        // While the count is unknown (0), the text is empty, without even the prefix.
        return context.pageCount > 0 ? prefix + QString::number(context.pageCount) : QString();
    }
    return prefix;
}

bool Picture::load(const QString& path)
{
    QImage loaded;
    if (!loaded.load(path)) {
        image = QImage();
        return false;
    }
    image = loaded;
    return true;
}

}  // namespace report
