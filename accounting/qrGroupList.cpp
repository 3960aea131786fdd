/*
 * Builds and runs the printed group list. Unlike the accounting reports, it sets up its own page:
 * paper chosen by country, margins partly from the startup values, and its own header. It then
 * lists No, Name and Type for each row of the data set it wraps. countPages lays the report out
 * once to learn N for "Page n of N", and preview calls it before showing the preview.
 */
#include "accounting/qrGroupList.h"

#include "core/Country.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"

#include "documents/Logo.h"

// m_rows is declared before qrGroups, so it is built first, and r.source can point at it for as
// long as this object lives.
TfmqrGrouplist::TfmqrGrouplist(data::DataSet& groups) : m_rows(groups)
{
    const core::StartupValues& values = core::startupValues();
    report::Report& r = qrGroups;
    r.title = QStringLiteral("Groups");
    // US gets Letter paper; every other country code gets A4.
    r.page.paper = values.countryCode == core::country::US ? report::Paper::Letter : report::Paper::A4;
    r.page.orientation = report::Orientation::Portrait;
    r.page.margins = {20, double(values.topMargin), 10, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Times New Roman"), 10);
    r.dateFormat = core::systemFormats().shortDateFormat;
    r.firstPageHeader = true;
    r.printIfEmpty = true;
    r.source = &m_rows;

    report::Band* header = r.addBand(report::BandKind::PageHeader, 30.0, QStringLiteral("PageHeaderBand1"));
    header->frame.bottom = true;
    documents::addLogo(*header, 0, 1.0, 50.0, 24.9);
    report::Label* title = header->addLabel(QStringLiteral("qrlbGroups"), QStringLiteral("Groups"), 0, 4.0);
    title->font = report::font(QStringLiteral("Arial"), 14, report::Bold);
    title->alignment = report::Align::Center;
    title->alignToBand = true;
    report::Label* used = header->addLabel(QStringLiteral("qrlbUsed"), QStringLiteral("(used in accounting)"), 0, 11.5);
    used->alignment = report::Align::Center;
    used->alignToBand = true;
    report::Label* company = header->addLabel(QStringLiteral("qrlbCompany"), values.company.name, 0, 2.0);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;
    report::SystemData* date = header->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, 9.5);
    date->alignment = report::Align::Right;
    date->alignToBand = true;
    // "Page n of N": the number, then N written by the page-count pass, against the right edge.
    report::SystemData* page =
        header->addSystemData(QStringLiteral("qrsdPage"), report::SystemDataKind::PageNumber, 135.0, 16.5);
    page->prefix = QStringLiteral("Page ");
    page->width = 22.0;
    page->alignment = report::Align::Right;
    header->addLabel(QStringLiteral("qrlbOf"), QStringLiteral("of"), 158.5, 16.5);
    psqrlbPageAmount = header->addLabel(QStringLiteral("psqrlbPageAmount"), QString(), 163.0, 16.5);
    psqrlbPageAmount->width = 17.0;

    report::Band* columns = r.addBand(report::BandKind::ColumnHeader, 7.0, QStringLiteral("ColumnHeaderBand1"));
    columns->frame.bottom = true;
    columns->addLabel(QStringLiteral("qrlbNo"), QStringLiteral("No"), 0, 1.5);
    columns->addLabel(QStringLiteral("qrlbName"), QStringLiteral("Name"), 25.0, 1.5);
    columns->addLabel(QStringLiteral("qrlbType"), QStringLiteral("Type"), 115.0, 1.5);

    report::Band* detail = r.addBand(report::BandKind::Detail, 6.0, QStringLiteral("DetailBand1"));
    detail->addDataText(QStringLiteral("qrdbNo"), QStringLiteral("No"), 0, 0.8);
    detail->addDataText(QStringLiteral("qrdbName"), QStringLiteral("Name"), 25.0, 0.8);
    detail->addDataText(QStringLiteral("qrdbType"), QStringLiteral("Type"), 115.0, 0.8);
}

int TfmqrGrouplist::countPages()
{
    // The caption is cleared first, so a count from an earlier call is not laid out in this pass;
    // the new count is then set for the layout that follows.
    psqrlbPageAmount->caption = QString();
    const int pages = qrGroups.countPages();
    psqrlbPageAmount->caption = QString::number(pages);
    return pages;
}

void TfmqrGrouplist::preview()
{
    // The count must come first, because the preview shows psqrlbPageAmount with whatever caption
    // it has when the pages are laid out.
    countPages();
    qrGroups.previewModal();
}
