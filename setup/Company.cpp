/*
 * Builds the "Company data" window and keeps the company's data between the settings file and
 * memory. The constructor makes one label and box per field, hooks the IBAN, BIC, country and
 * currency boxes to checks that run when the user leaves them, and sets the tab order. It then
 * calls FormCreate, which places the rows by the country code in the startup values, opens the
 * company data file into m_file, and fills the boxes from the company data in memory. FormClose
 * collects every box into one CompanyData, writes it through m_file, and puts it in memory even
 * when the write fails.
 */
#include "setup/Company.h"

#include "core/Country.h"
#include "core/StartupValues.h"
#include "einvoice/Codes.h"
#include "einvoice/Iban.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "settings/SettingsFiles.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// Pixel positions used by layOutForCountry. Labels start at 65 and boxes at 177, and each shown
// row sits 24 below the one before, starting at 32. For example, the third shown row's top is 32 +
// 2 × 24 = 80.
constexpr int LabelLeft = 65;
constexpr int BoxLeft = 177;
constexpr int BoxWidth = 121;
constexpr int BoxHeight = 21;
constexpr int RowStep = 24;
constexpr int FirstRowTop = 32;
}  // namespace

TfmCompany::TfmCompany(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmCompany"));
    setWindowTitle(QStringLiteral("Company data"));
    setHelpTopic(QStringLiteral("IDH_CompanyData"));
    setHelpContext(4);
    addBackItem();
    addHelpItem();
    setClientSize(389, 400);

    lbRubrik = new QLabel(QStringLiteral("This is company data to be printed on the invoices"), panel());
    lbRubrik->setObjectName(QStringLiteral("lbRubrik"));
    lbRubrik->setAlignment(Qt::AlignHCenter);
    lbRubrik->setGeometry(0, 8, 389, 18);

    // Only creates and names the widgets; their positions are set later by layOutForCountry, which
    // needs every row to exist first.
    auto row = [this](QLineEdit*& box, const char* boxName, QLabel*& label, const char* labelName,
                      const char* caption) {
        label = new QLabel(QLatin1String(caption), panel());
        label->setObjectName(QLatin1String(labelName));
        box = new QLineEdit(panel());
        box->setObjectName(QLatin1String(boxName));
    };
    row(edCompanyname, "edCompanyname", lbCompanyName, "lbCompanyName", "Name:");
    row(edCompanyShortName, "edCompanyShortName", lbCompanyShortName, "lbCompanyShortName", "Shortname:");
    row(edCompanyAddress, "edCompanyAddress", lbCompanyAddress, "lbCompanyAddress", "Address:");
    row(edCompanyCity, "edCompanyCity", lbCompanyCity, "lbCompanyCity", "City:");
    row(edCompanyZip, "edCompanyZip", lbCompanyZip, "lbCompanyZip", "Zip:");
    row(edCompanyState, "edCompanyState", lbCompanyState, "lbCompanyState", "State:");
    row(edCompanyPhone, "edCompanyPhone", lbCompanyPhone, "lbCompanyPhone", "Phone:");
    row(edCompanyFax, "edCompanyFax", lbCompanyFax, "lbCompanyFax", "Fax:");
    row(edCompanyEmail, "edCompanyEmail", lbCompanyEmail, "lbCompanyEmail", "E-mail:");
    row(edCompanyBank, "edCompanyBank", lbCompanyBank, "lbCompanyBank", "Bank:");
    row(edVatNo, "edVatNo", lbVatNo, "lbVatNo", "VAT number:");
    row(edCountryIso, "edCountryIso", lbCountryIso, "lbCountryIso", "Country (ISO):");
    row(edCurrency, "edCurrency", lbCurrency, "lbCurrency", "Currency:");
    row(edIban, "edIban", lbIban, "lbIban", "IBAN:");
    row(edBic, "edBic", lbBic, "lbBic", "BIC:");
    edVatNo->setToolTip(QStringLiteral("With the country letters, e.g. SE556677889901; needed for e-invoices"));
    edCountryIso->setToolTip(QStringLiteral("Two letters, e.g. SE, DE, GB; needed for e-invoices"));
    edCountryIso->setMaxLength(2);
    edCurrency->setMaxLength(3);
    edIban->setToolTip(QStringLiteral("Printed on the invoice and sent in e-invoices when filled in"));
    // The checks' returned problem text is dropped here; leaving a box only shows the message, and
    // the text stays as typed.
    platform::connectCommand(edIban, &QLineEdit::editingFinished, this, [this] { edIbanExit(); });
    platform::connectCommand(edBic, &QLineEdit::editingFinished, this, [this] { edBicExit(); });
    platform::connectCommand(edCountryIso, &QLineEdit::editingFinished, this, [this] { edCountryIsoExit(); });
    platform::connectCommand(edCurrency, &QLineEdit::editingFinished, this, [this] { edCurrencyExit(); });
    // Tab order follows the rows from top to bottom, including the Zip and State rows that
    // layOutForCountry may hide.
    setTabOrder(edCompanyname, edCompanyShortName);
    setTabOrder(edCompanyShortName, edCompanyAddress);
    setTabOrder(edCompanyAddress, edCompanyCity);
    setTabOrder(edCompanyCity, edCompanyZip);
    setTabOrder(edCompanyZip, edCompanyState);
    setTabOrder(edCompanyState, edCompanyPhone);
    setTabOrder(edCompanyPhone, edCompanyFax);
    setTabOrder(edCompanyFax, edCompanyEmail);
    setTabOrder(edCompanyEmail, edCompanyBank);
    setTabOrder(edCompanyBank, edVatNo);
    setTabOrder(edVatNo, edCountryIso);
    setTabOrder(edCountryIso, edCurrency);
    setTabOrder(edCurrency, edIban);
    setTabOrder(edIban, edBic);

    // Called last because it reads and places every box and label made above.
    FormCreate();
}

TfmCompany::~TfmCompany() = default;

void TfmCompany::FormCreate()
{
    const core::StartupValues& values = core::startupValues();
    // The layout follows the country code in the startup values, not the ISO box, so editing that
    // box does not move or hide any row.
    layOutForCountry(values.countryCode);
    // The file object lives as long as the window; FormClose writes to it, so FormCreate must run
    // before any close.
    m_file = std::make_unique<settings::IniFile>(settings::companyFilePath(values.dataFolder));
    // The boxes show the values in memory, not the file's.
    const core::CompanyData& c = values.company;
    edCompanyname->setText(c.name);
    edCompanyShortName->setText(c.shortname);
    edCompanyAddress->setText(c.address);
    edCompanyCity->setText(c.city);
    edCompanyZip->setText(c.zip);
    edCompanyState->setText(c.state);
    edCompanyPhone->setText(c.phone);
    edCompanyFax->setText(c.fax);
    edCompanyEmail->setText(c.email);
    edCompanyBank->setText(c.bank);
    edVatNo->setText(c.vatNo);
    edCountryIso->setText(c.countryIso);
    edCurrency->setText(c.currency);
    edIban->setText(c.iban);
    edBic->setText(c.bic);
    // Uses the country text set just above, so the greyed currency matches the stored country from
    // the start.
    showDefaultCurrency();
}

void TfmCompany::showDefaultCurrency()
{
    const QString currency = einvoice::defaultCurrency(edCountryIso->text());
    edCurrency->setPlaceholderText(currency.isEmpty() ? QString() : currency);
}

namespace {
// Shows the problem, if any, and returns it.
QString tell(const QString& problem)
{
    // An empty problem shows nothing, so callers can pass a check's result straight through.
    if (!problem.isEmpty())
        platform::messages().error(problem);
    return problem;
}
}  // namespace

QString TfmCompany::edIbanExit()
{
    // An empty IBAN is accepted without a check; the box keeps its spaces, and only FormClose
    // stores the trimmed text.
    const QString iban = edIban->text().trimmed();
    return iban.isEmpty() ? QString() : tell(einvoice::ibanProblem(iban));
}

QString TfmCompany::edBicExit()
{
    const QString bic = edBic->text().trimmed();
    return bic.isEmpty() ? QString() : tell(einvoice::bicProblem(bic));
}

QString TfmCompany::edCountryIsoExit()
{
    // The box is normalised before the check, so " se" becomes "SE" and is accepted. The greyed
    // currency is refreshed for the new code.
    edCountryIso->setText(edCountryIso->text().trimmed().toUpper());
    showDefaultCurrency();
    const QString code = edCountryIso->text();
    if (code.isEmpty() || einvoice::isCountryCode(code))
        return QString();
    return tell(
        QStringLiteral("\"%1\" is no country code; use the two letters of ISO 3166, e.g. SE, DE or GB.").arg(code));
}

QString TfmCompany::edCurrencyExit()
{
    // Normalised like the country box, so " eur" is stored and checked as "EUR". An empty box is
    // accepted.
    edCurrency->setText(edCurrency->text().trimmed().toUpper());
    const QString code = edCurrency->text();
    if (code.isEmpty() || einvoice::isCurrencyCode(code))
        return QString();
    return tell(
        QStringLiteral("\"%1\" is no currency code; use the three letters of ISO 4217, e.g. EUR or SEK.").arg(code));
}

void TfmCompany::layOutForCountry(const QString& code)
{
    namespace country = core::country;
    // Zip is hidden only for New Zealand. State is shown only for the US, Australia and the UK.
    // Only the US label reads "Zip:", and only the UK label reads "County:".
    const bool zipShown = code != country::NZ;
    const bool stateShown = code == country::US || code == country::AU || code == country::UK;
    lbCompanyZip->setText(code == country::US ? QStringLiteral("Zip:") : QStringLiteral("Postcode:"));
    lbCompanyState->setText(code == country::UK ? QStringLiteral("County:") : QStringLiteral("State:"));

    struct Row {
        QLineEdit* box;
        QLabel* label;
        bool shown;
    };
    // The array's order is the order on screen; a new field needs its row here or it is never
    // placed.
    const Row rows[] = {
        {edCompanyname, lbCompanyName, true},
        {edCompanyShortName, lbCompanyShortName, true},
        {edCompanyAddress, lbCompanyAddress, true},
        {edCompanyCity, lbCompanyCity, true},
        {edCompanyZip, lbCompanyZip, zipShown},
        {edCompanyState, lbCompanyState, stateShown},
        {edCompanyPhone, lbCompanyPhone, true},
        {edCompanyFax, lbCompanyFax, true},
        {edCompanyEmail, lbCompanyEmail, true},
        {edCompanyBank, lbCompanyBank, true},
        {edVatNo, lbVatNo, true},
        {edCountryIso, lbCountryIso, true},
        {edCurrency, lbCurrency, true},
        {edIban, lbIban, true},
        {edBic, lbBic, true},
    };
    // Hidden rows take no room; the rows below move up.
    int top = FirstRowTop;
    // Example: with NZ, both Zip and State are hidden, so Phone, the fifth shown row, sits at 32 +
    // 4 × 24 = 128 instead of 176.
    for (const Row& r : rows) {
        r.box->setVisible(r.shown);
        r.label->setVisible(r.shown);
        if (!r.shown)
            continue;
        // An IBAN has up to 34 characters and a VAT number up to 14: their boxes are wider.
        const int width = r.box == edIban || r.box == edVatNo ? 200 : BoxWidth;
        r.box->setGeometry(BoxLeft, top, width, BoxHeight);
        // Labels sit 3 pixels lower than their boxes and are 177 − 65 − 4 = 108 pixels wide,
        // ending 4 pixels before the box.
        r.label->setGeometry(LabelLeft, top + 3, BoxLeft - LabelLeft - 4, 16);
        top += RowStep;
    }
}

void TfmCompany::FormClose()
{
    // Name to bank are stored as typed. The coded fields are trimmed and uppercased again, so they
    // are stored normalised even when their exit handler never ran. Values the checks rejected are
    // stored all the same.
    core::CompanyData c;
    c.name = edCompanyname->text();
    c.shortname = edCompanyShortName->text();
    c.address = edCompanyAddress->text();
    c.city = edCompanyCity->text();
    c.zip = edCompanyZip->text();
    c.state = edCompanyState->text();
    c.phone = edCompanyPhone->text();
    c.fax = edCompanyFax->text();
    c.email = edCompanyEmail->text();
    c.bank = edCompanyBank->text();
    c.vatNo = edVatNo->text().trimmed();
    c.countryIso = edCountryIso->text().trimmed().toUpper();
    c.currency = edCurrency->text().trimmed().toUpper();
    c.iban = edIban->text().trimmed();
    c.bic = edBic->text().trimmed().toUpper();
    settings::writeCompanyData(*m_file, c);
    QString error;
    // updateFile reports its reason through `error`, which is shown to the user.
    if (!m_file->updateFile(&error))
        platform::messages().error(error);
    // Documents printed afterwards use the new values at once, written or not.
    core::startupValues().company = c;
}
