#pragma once

// The test page of program setup, built from the printed invoice's pieces.

#include "core/Date.h"
#include "documents/DocumentParts.h"
#include "report/Report.h"

#include <QString>

// What program setup puts on its test page.
struct TestPageValues {
    QString invoiceNo;  // a row of zeros as long as an invoice number
    core::Date today;
    int terms = 0;     // the terms as read when program setup opened
    QString freeText;  // the free text as it stands in program setup, lines split by "\n"
};

// Where a test page puts things; the metric and the US test page each give one.
struct TestPageDesign {
    report::Paper paper;
    double bandWidth;
    double titleHeight;
    documents::TitleDesign title;
    documents::EnvelopeDesign envelope;
    double columnLineTop;  // a full-width line with the column captions under it
    documents::SummaryDesign summary;
    documents::FooterDesign footer;
    documents::CityLineStyle cityLine;
};

// One page that looks like an invoice, with sample values, so the user can check the
// margins, the envelope window and the logotype on their own paper. Built from the same
// pieces as the invoice layouts. Created with the envelope side and margins in memory at
// that moment, for one preview.
class TestPage {
public:
    virtual ~TestPage();
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    report::Report& report() { return m_report; }
    void fill(const TestPageValues& values);

    const documents::TitleElements& title() const { return m_title; }
    const documents::SummaryElements& summary() const { return m_summary; }
    const documents::FooterElements& footer() const { return m_footer; }

protected:
    explicit TestPage(const TestPageDesign& design);

private:
    void QuickRepBeforePrint();

    documents::CityLineStyle m_cityLine;
    report::Report m_report;
    documents::TitleElements m_title;
    documents::SummaryElements m_summary;
    documents::FooterElements m_footer;
};
