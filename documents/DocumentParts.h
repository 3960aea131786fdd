#pragma once

// The pieces printed invoices, reminders and test pages are built from.

#include "core/StartupValues.h"
#include "report/Report.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The pieces every printed document is built from (the invoices, the reminders and the test
// pages of program setup): the page, the title band with the customer's address placed for
// the envelope window, the logotype or the short name, the column captions, the summary and
// the company's page footer. Each piece takes its positions from the document that uses it;
// the names, texts, fonts and rules are the same everywhere. Positions are millimetres from
// the band's corner.
namespace documents {

struct Position {
    double left = 0;
    double top = 0;
};

inline const QString RightSide = QStringLiteral("Right side");
inline const QString LeftSide = QStringLiteral("Left side");

// Portrait paper, left margin 25 mm, right 10 mm, top and bottom margins those held in
// memory at this moment (program setup changes them while it is open); Arial 10.
void setUpPage(report::Report& report, report::Paper paper, double bandWidthMm);

// The height of so many lines of text in the font, in mm.
double linesHeightMm(const QFont& font, int lines);

// --- Title band

struct TitleDesign {
    Position logo;  // the picture, stretched into 50.3 × 25.1 mm
    Position shortName;
    Position invoice;    // the document kind, centred in a 44.1 mm box
    Position invoiceNo;  // centred in a 44.1 mm box
    Position custNoCaption;
    Position custNoValue;
    Position customer;
    std::vector<double> addressTops;  // the address lines, at the customer name's left
    QStringList addressNames;
    Position dateCaption;
    Position dateValue;
    Position dueCaption;
    Position dueValue;
    Position yourRefCaption;
    Position yourRefValue;
    Position ourRefCaption;
    Position ourRefValue;
    std::optional<double> foldLeft;  // the fold mark; none: against the band's right edge
    double foldTop = 0;
};

struct TitleElements {
    report::Picture* logo = nullptr;
    report::Label* shortName = nullptr;
    report::Label* invoice = nullptr;
    report::Label* invoiceNo = nullptr;
    report::Label* custNoCaption = nullptr;
    report::Label* custNoValue = nullptr;
    report::Label* customer = nullptr;
    std::vector<report::Label*> addressLines;
    report::Label* dateCaption = nullptr;
    report::Label* dateValue = nullptr;
    report::Label* dueCaption = nullptr;
    report::Label* dueValue = nullptr;
    report::Label* yourRefCaption = nullptr;
    report::Label* yourRefValue = nullptr;
    report::Label* ourRefCaption = nullptr;
    report::Label* ourRefValue = nullptr;
    report::Label* fold = nullptr;
};

TitleElements addTitleElements(report::Band& band, const TitleDesign& design);

// Where the title elements go for a window envelope on either side (left positions only).
struct EnvelopeColumns {
    double dateCaptions;
    double dateValues;
    double address;  // the customer name and the address lines
    double invoice;
    double invoiceNo;
    double shortName;
    double logo;
    double referenceCaptions;
    double referenceValues;
    double custNoCaption;
    double custNoValue;
};

struct EnvelopeDesign {
    EnvelopeColumns rightSide;
    EnvelopeColumns leftSide;
};

// Moves the title elements so that the customer's address sits in the window of an
// envelope on the chosen side. Only "Right side" and "Left side", exactly, move anything;
// any other value keeps the design positions.
void placeForEnvelope(const TitleElements& title, const EnvelopeDesign& design, const QString& envelope);
// The same for the envelope side held in memory now: program setup may have changed it a
// moment ago.
void placeForCurrentEnvelope(const TitleElements& title, const EnvelopeDesign& design);

// The customer's name and address lines; lines beyond the layout's are left out.
void showAddress(const TitleElements& title, const QString& name, const QStringList& lines);

// The references and the customer number; each caption prints only beside a value.
void showReferences(const TitleElements& title, const QString& yourReference, const QString& ourReference,
                    const QString& customerNo);

// Runs `afterPrint`, when it is set then, each time the whole document has gone to a
// printer (never for a preview, a page range or an export).
void forwardAfterPrint(report::Report& report, const std::function<void()>& afterPrint);

// Prints the logo file when there is one that can be read, else the short name in its
// place. True when the logo prints.
bool showLogoOrShortName(const TitleElements& title, const QString& dataFolder, const QString& shortName);

// --- Column captions: "Item", "Code", "Description", "Qty", "Unit", "Price", "Sum" in
// Arial 8 bold at the given top; "Discount %" is placed but never prints.

namespace columns {
inline constexpr double Item = 0.4;
inline constexpr double Code = 9.9;
inline constexpr double Description = 30.9;
inline constexpr double Qty = 91.1;
inline constexpr double Unit = 101.6;
inline constexpr double Price = 114.2;
inline constexpr double Discount = 127.0;
inline constexpr double SumCaption = 159.0;
}  // namespace columns

void addColumnCaptions(report::Band& band, double top);

// --- Summary: the total, the terms and the free text.

struct SummaryDesign {
    double height = 0;
    bool boxed = false;
    Position totalCaption;
    Position total;
    double freeTextTop = 0;  // the three-line memo, centred across the band
    QString daysNet;         // "days net." or "days net"
};

struct SummaryElements {
    report::Band* band = nullptr;
    report::Label* totalCaption = nullptr;
    report::Label* total = nullptr;
    report::Label* termsCaption = nullptr;
    report::Label* terms = nullptr;
    report::Label* daysNet = nullptr;
    report::Memo* freeText = nullptr;
};

SummaryElements addSummary(report::Report& report, const SummaryDesign& design);
// The free text, one memo line per text line ("\r\n" or "\n" between lines).
void setFreeText(const SummaryElements& summary, const QString& text);
void showTerms(const SummaryElements& summary, bool on);

// --- Page footer: the company's name and address, its phone, fax and e-mail, its bank.

struct FooterDesign {
    double contactCaptions;  // "Phone", "Fax." and the e-mail under them
    double contactValues;
    double bankCaption;
    double bankText;
    double bankWidth;  // the bank text wraps in this width, up to three lines
};

struct FooterElements {
    report::Label* name = nullptr;
    report::Label* address = nullptr;
    report::Label* city = nullptr;
    report::Label* phoneCaption = nullptr;
    report::Label* phone = nullptr;
    report::Label* faxCaption = nullptr;
    report::Label* fax = nullptr;
    report::Label* email = nullptr;
    report::Label* bankCaption = nullptr;
    report::Label* bank = nullptr;
};

FooterElements addPageFooter(report::Report& report, const FooterDesign& design);

// The bank text of the footer: the company's "Bank", then IBAN and BIC on a line of their
// own when they are filled in.
QString bankText(const core::CompanyData& company);

// The metric city line leaves the state out when there is none; the US one never does.
enum class CityLineStyle { Metric, US };
QString cityLine(const core::CompanyData& company, CityLineStyle style);

// The company's data into the footer; "Phone", "Fax." and "Bank" print only beside a value.
void fillFooter(const FooterElements& footer, const core::CompanyData& company, CityLineStyle style);

// The company as it stands in memory: its logo (or short name) in the title, its data in
// the footer.
void showCompany(const TitleElements& title, const FooterElements& footer, CityLineStyle style);

}  // namespace documents
