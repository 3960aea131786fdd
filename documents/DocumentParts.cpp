/*
 * Builds the report elements that the printed documents share and fills them from company and
 * customer data. A document calls setUpPage first, because addSummary sizes the free text from the
 * report's font. It then adds the title elements, column captions, summary and footer, moves the
 * title for the envelope, and fills the labels. The add functions return structs of element
 * pointers. The show and fill functions later change only those elements' captions, enabled flags
 * and left positions.
 */
#include "documents/DocumentParts.h"

#include "report/Band.h"
#include "report/TextLayout.h"
#include "report/Units.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"

#include <QFileInfo>
#include <QFontMetricsF>

namespace documents {

namespace {

constexpr double kLeftMargin = 25;
constexpr double kRightMargin = 10;
constexpr double kLogoWidth = 50.3;
constexpr double kLogoHeight = 25.1;
constexpr double kTitleBoxWidth = 44.1;
constexpr int kFreeTextLines = 3;
constexpr int kBankLines = 3;

const QString Arial = QStringLiteral("Arial");

// Every label in this file goes through here except the address lines, which take their names from
// the design.
report::Label* label(report::Band& band, const char* name, const QString& caption, Position at,
                     std::optional<QFont> font = std::nullopt)
{
    report::Label* l = band.addLabel(QLatin1String(name), caption, at.left, at.top);
    l->font = font;
    return l;
}

// Gives the label the fixed title-box width and centres it, so two boxed labels with the same left
// share one centre line.
report::Label* centredInBox(report::Label* l)
{
    l->width = kTitleBoxWidth;
    l->alignment = report::Align::Center;
    return l;
}

}  // namespace

void setUpPage(report::Report& report, report::Paper paper, double bandWidthMm)
{
    const core::StartupValues& values = core::startupValues();
    report.page.paper = paper;
    report.page.orientation = report::Orientation::Portrait;
    // The top and bottom margins are read from the startup values at each call. A page set up
    // after program setup changes them gets the new values.
    report.page.margins =
        report::Margins{kLeftMargin, double(values.topMargin), kRightMargin, double(values.bottomMargin)};
    report.bandWidthMm = bandWidthMm;
    report.font = report::font(Arial, 10);
}

double linesHeightMm(const QFont& font, int lines)
{
    const QFontMetricsF metrics(report::unitFont(font));
    // The first line's full height plus one line spacing per further line, converted from report
    // units to mm. For 3 lines that is height + 2 × lineSpacing; 1 line gives the height alone.
    return report::unitsToMm(metrics.height() + (lines - 1) * metrics.lineSpacing());
}

TitleElements addTitleElements(report::Band& band, const TitleDesign& d)
{
    TitleElements t;
    t.logo = band.addPicture(QStringLiteral("Logga"), d.logo.left, d.logo.top, kLogoWidth, kLogoHeight);
    // The picture is stretched to fill the fixed 50.3 × 25.1 mm box.
    t.logo->stretch = true;
    t.shortName = label(band, "qrlbShortName", QString(), d.shortName, report::font(Arial, 14, report::Bold));
    t.invoice = centredInBox(
        label(band, "qrlbInvoice", QStringLiteral("INVOICE"), d.invoice, report::font(Arial, 14, report::Bold)));
    t.invoiceNo = centredInBox(label(band, "qrlbInvoiceNo", QString(), d.invoiceNo));
    t.custNoCaption = label(band, "qrlbCustNo1", QStringLiteral("Customer no:"), d.custNoCaption);
    t.custNoValue = label(band, "qrlbCustNo2", QString(), d.custNoValue);
    t.customer = label(band, "qrlbCust", QString(), d.customer, report::font(Arial, 12, report::Bold));
    for (std::size_t i = 0; i < d.addressTops.size(); ++i) {
        // Line i takes its name from addressNames at i, which is empty past the end of that list.
        // Each line stands at the customer name's left.
        report::Label* line = band.addLabel(d.addressNames.value(int(i)), QString(), d.customer.left, d.addressTops[i]);
        line->font = report::font(Arial, 12);
        t.addressLines.push_back(line);
    }
    t.dateCaption = label(band, "qrlbDate1", QStringLiteral("Invoice date:"), d.dateCaption);
    t.dateValue = label(band, "qrlbDate2", QString(), d.dateValue);
    t.dueCaption = label(band, "qrlbDueDate1", QStringLiteral("Due date:"), d.dueCaption);
    t.dueValue = label(band, "qrlbDueDate2", QString(), d.dueValue);
    t.yourRefCaption = label(band, "qrlbYourReference1", QStringLiteral("Your reference:"), d.yourRefCaption);
    t.yourRefValue = label(band, "qrlbYourReference2", QString(), d.yourRefValue);
    t.ourRefCaption = label(band, "qrlbOurReference1", QStringLiteral("Our reference:"), d.ourRefCaption);
    t.ourRefValue = label(band, "qrlbOurReference2", QString(), d.ourRefValue);
    // Without foldLeft the mark is placed at 0 and then aligned to the band's right edge.
    t.fold = label(band, "qrlbFold", QStringLiteral("<"), Position{d.foldLeft.value_or(0), d.foldTop});
    if (!d.foldLeft) {
        t.fold->alignToBand = true;
        t.fold->alignment = report::Align::Right;
    }
    return t;
}

void placeForEnvelope(const TitleElements& t, const EnvelopeDesign& design, const QString& envelope)
{
    // The match is exact and case-sensitive. Any other envelope value returns with nothing moved.
    const EnvelopeColumns* c = envelope == RightSide ? &design.rightSide
        : envelope == LeftSide                       ? &design.leftSide
                                                     : nullptr;
    if (!c)
        return;
    // Only left positions change. Every top stays as the design set it, so each caption keeps its
    // row beside its value.
    t.dateCaption->left = t.dueCaption->left = c->dateCaptions;
    t.dateValue->left = t.dueValue->left = c->dateValues;
    t.customer->left = c->address;
    for (report::Label* line : t.addressLines)
        line->left = c->address;
    t.invoice->left = c->invoice;
    t.invoiceNo->left = c->invoiceNo;
    t.shortName->left = c->shortName;
    t.logo->left = c->logo;
    t.yourRefCaption->left = t.ourRefCaption->left = c->referenceCaptions;
    t.yourRefValue->left = t.ourRefValue->left = c->referenceValues;
    t.custNoCaption->left = c->custNoCaption;
    t.custNoValue->left = c->custNoValue;
}

void placeForCurrentEnvelope(const TitleElements& title, const EnvelopeDesign& design)
{
    // Reads the envelope side at call time, not when the title was built.
    placeForEnvelope(title, design, core::startupValues().envelope);
}

void showAddress(const TitleElements& t, const QString& name, const QStringList& lines)
{
    t.customer->caption = name;
    // Stops at the shorter of the two lists. Layout lines with no given line keep their earlier
    // caption.
    for (std::size_t i = 0; i < t.addressLines.size() && i < std::size_t(lines.size()); ++i)
        t.addressLines[i]->caption = lines[qsizetype(i)];
}

void showReferences(const TitleElements& t, const QString& yourReference, const QString& ourReference,
                    const QString& customerNo)
{
    const std::pair<report::Label*, report::Label*> captioned[] = {
        {t.yourRefCaption, t.yourRefValue}, {t.ourRefCaption, t.ourRefValue}, {t.custNoCaption, t.custNoValue}};
    const QString values[] = {yourReference, ourReference, customerNo};
    for (std::size_t i = 0; i < std::size(captioned); ++i) {
        captioned[i].second->caption = values[i];
        // A pair prints only when its value is non-empty. A value of spaces counts as filled,
        // because it is not trimmed.
        captioned[i].first->enabled = captioned[i].second->enabled = !values[i].isEmpty();
    }
}

void forwardAfterPrint(report::Report& report, const std::function<void()>& afterPrint)
{
    // The lambda holds a reference to the caller's function object. That object must outlive the
    // printing, and whatever it holds at print time is what runs.
    report.afterPrint = [&afterPrint](report::Report&) {
        if (afterPrint)
            afterPrint();
    };
}

bool showLogoOrShortName(const TitleElements& t, const QString& dataFolder, const QString& shortName)
{
    const QString path = settings::logoFilePath(dataFolder);
    // A file that is there but cannot be read prints as no logo: the short name stands in.
    const bool logo = QFileInfo::exists(path) && t.logo->load(path);
    t.logo->enabled = logo;
    // The short name's caption is set either way, but exactly one of the logo and the short name
    // is enabled.
    t.shortName->caption = shortName;
    t.shortName->enabled = !logo;
    return logo;
}

void addColumnCaptions(report::Band& band, double top)
{
    const QFont font = report::font(Arial, 8, report::Bold);
    struct Caption {
        const char* name;
        const char* text;
        double left;
    };
    const Caption captions[] = {{"qrlbItem", "Item", columns::Item},
                                {"qrlbCode", "Code", columns::Code},
                                {"qrlbDescription", "Description", columns::Description},
                                {"qrlbQty", "Qty", columns::Qty},
                                {"qrlbUnit", "Unit", columns::Unit},
                                {"qrlbPrice", "Price", columns::Price},
                                {"qrlbDiscount", "Discount %", columns::Discount},
                                {"qrlbSum", "Sum", columns::SumCaption}};
    for (const Caption& c : captions)
        label(band, c.name, QLatin1String(c.text), Position{c.left, top}, font);
    band.element(QStringLiteral("qrlbDiscount"))->enabled = false;  // discounts are kept, never printed
}

SummaryElements addSummary(report::Report& report, const SummaryDesign& d)
{
    SummaryElements s;
    s.band = report.addBand(report::BandKind::Summary, d.height, QStringLiteral("SummaryBand1"));
    // A boxed design frames all four sides of the summary band.
    s.band->frame.setAll(d.boxed);
    s.totalCaption = label(*s.band, "qrlbTotal1", QStringLiteral("Total:"), d.totalCaption, report::font(Arial, 12));
    s.total =
        label(*s.band, "qrlbTotal2", QString(), d.total, report::font(Arial, 12, report::Bold | report::Underline));
    s.termsCaption = label(*s.band, "qrlbTerms1", QStringLiteral("Terms:"), Position{1.1, 1.8});
    s.terms = label(*s.band, "qrlbTerms2", QString(), Position{13.0, 1.8});
    s.daysNet = label(*s.band, "qrlbTerms3", d.daysNet, Position{20.7, 1.8});
    // The memo spans the full band width and is three lines of the report's font high, so
    // setUpPage must have set that font before this call.
    s.freeText = s.band->addMemo(QStringLiteral("QRMemo1"), 0, d.freeTextTop, report.bandWidth(),
                                 linesHeightMm(report.font, kFreeTextLines));
    s.freeText->alignment = report::Align::Center;
    return s;
}

void setFreeText(const SummaryElements& s, const QString& text)
{
    const QString plain = settings::memoPlainText(text);
    // An empty text gives no lines at all, rather than the single empty line that split would
    // return.
    s.freeText->lines = plain.isEmpty() ? QStringList() : plain.split(QLatin1Char('\n'));
}

void showTerms(const SummaryElements& s, bool on)
{
    s.termsCaption->enabled = on;
    s.terms->enabled = on;
    s.daysNet->enabled = on;
}

FooterElements addPageFooter(report::Report& report, const FooterDesign& d)
{
    // The footer band is 15.4 mm high with a line across its top. Name, address and city stand at
    // the left edge in rows at 2.2, 6.4 and 10.6 mm.
    report::Band* band = report.addBand(report::BandKind::PageFooter, 15.4, QStringLiteral("PageFooterBand1"));
    band->frame.top = true;
    const QFont font = report::font(QStringLiteral("Times New Roman"), 8);
    FooterElements f;
    f.name = label(*band, "qrlbName", QString(), Position{0, 2.2}, font);
    f.address = label(*band, "qrlbAddress", QString(), Position{0, 6.4}, font);
    f.city = label(*band, "qrlbCity", QString(), Position{0, 10.6}, font);
    f.phoneCaption = label(*band, "qrlbPhone1", QStringLiteral("Phone"), Position{d.contactCaptions, 1.8}, font);
    f.phone = label(*band, "qrlbPhone2", QString(), Position{d.contactValues, 1.8}, font);
    f.faxCaption = label(*band, "qrlbFax1", QStringLiteral("Fax."), Position{d.contactCaptions, 6.4}, font);
    f.fax = label(*band, "qrlbFax2", QString(), Position{d.contactValues, 6.4}, font);
    // The e-mail has no caption label; it stands in the captions' column, under "Fax.".
    f.email = label(*band, "qrlbEmail", QString(), Position{d.contactCaptions, 10.6}, font);
    f.bankCaption = label(*band, "qrlbBank1", QStringLiteral("Bank"), Position{d.bankCaption, 1.8}, font);
    f.bank = label(*band, "qrlbBank2", QString(), Position{d.bankText, 1.8}, font);
    // The bank text wraps downward inside the footer rather than pushing the footer up.
    f.bank->width = d.bankWidth;
    f.bank->height = linesHeightMm(font, kBankLines);
    f.bank->wordWrap = true;
    return f;
}

QString cityLine(const core::CompanyData& company, CityLineStyle style)
{
    const QString separator = QStringLiteral(", ");
    // For a city A with zip 123 and no state, Metric gives "A, 123" and US gives "A, , 123". With
    // a state S, both give "A, S, 123".
    if (style == CityLineStyle::Metric && company.state.isEmpty())
        return company.city + separator + company.zip;
    return company.city + separator + company.state + separator + company.zip;
}

QString bankText(const core::CompanyData& company)
{
    QStringList lines;
    // The bank name is tested untrimmed, while the IBAN and BIC are tested and printed trimmed.
    if (!company.bank.isEmpty())
        lines << company.bank;
    QStringList account;
    if (!company.iban.trimmed().isEmpty())
        account << QStringLiteral("IBAN ") + company.iban.trimmed();
    if (!company.bic.trimmed().isEmpty())
        account << QStringLiteral("BIC ") + company.bic.trimmed();
    // IBAN and BIC share one line, two spaces apart. With only a bank name the result is that
    // single line; with nothing filled it is empty.
    if (!account.isEmpty())
        lines << account.join(QStringLiteral("  "));
    return lines.join(QLatin1Char('\n'));
}

void fillFooter(const FooterElements& f, const core::CompanyData& company, CityLineStyle style)
{
    f.name->caption = company.name;
    f.address->caption = company.address;
    f.city->caption = cityLine(company, style);
    f.phone->caption = company.phone;
    f.fax->caption = company.fax;
    f.email->caption = company.email;
    f.bank->caption = bankText(company);
    // The phone and fax captions test the untrimmed values.
    f.phoneCaption->enabled = !company.phone.isEmpty();
    f.faxCaption->enabled = !company.fax.isEmpty();
    // Tested on the built bank text, so the caption prints when any of bank, IBAN or BIC is filled
    // in.
    f.bankCaption->enabled = !f.bank->caption.isEmpty();
    // The VAT number follows the name, when there is one; without it the footer is unchanged.
    if (!company.vatNo.trimmed().isEmpty())
        f.name->caption += QStringLiteral("   VAT no. ") + company.vatNo.trimmed();
}

void showCompany(const TitleElements& title, const FooterElements& footer, CityLineStyle style)
{
    const core::StartupValues& startup = core::startupValues();
    // Both calls read the startup values now, so changes made in program setup show without
    // rebuilding the elements.
    showLogoOrShortName(title, startup.dataFolder, startup.company.shortname);
    fillFooter(footer, startup.company, style);
}

}  // namespace documents
