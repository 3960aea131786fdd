/*
 * Builds the "Program setup" window, whose five panels (invoices, customers, finance charging,
 * reminding and printing) sit in a two-column grid. FormCreate reads the invoice settings file
 * into the boxes, and also puts the envelope side into the startup values. While the window is
 * open, the envelope choice and the margin boxes update the startup values at once, so a test
 * print shows them. FormClose writes every value back through the same file object. It first
 * replaces unreadable numbers with defaults and checks the margins again. A failed write is
 * reported to the user.
 */
#include "setup/Documentdata.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "settings/KeyRanges.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"
#include "setup/qrTestM.h"
#include "setup/qrTestUS.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Section names within the invoice settings file; the margins live in the printing section, all
// other values in the invoice section.
const QString Invoice = settings::InvoiceSection;
const QString Printing = settings::PrintingSection;

// A whole number as the settings read one, or nothing.
std::optional<int> integerIn(const QLineEdit* box)
{
    // Reads the text the same way the settings file reads an integer; empty or other text gives
    // nothing.
    int value = 0;
    if (settings::IniFile::parseInteger(box->text(), &value))
        return value;
    return std::nullopt;
}

// Replaces a box's text that is no whole number, without a message, and gives its number.
int integerOr(QLineEdit* box, const QString& replacement)
{
    // Example: a box holding "" or "abc" with replacement "10" is set to "10", and the function
    // returns 10.
    if (auto v = integerIn(box))
        return *v;
    box->setText(replacement);
    return replacement.toInt();
}

QLineEdit* digitsBox(int maxDigits, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxDigits);
    // Example: for 2 digits the pattern is \d{0,2} and the box is 16 + 10 × 2 = 36 pixels at most.
    // Empty text passes the validator, so callers still need integerOr.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), box));
    box->setMaximumWidth(16 + 10 * maxDigits);
    return box;
}

// Returns a group box whose layout is always a QVBoxLayout holding a bold centred title;
// buildPanels relies on that layout type when it adds each panel's form.
QGroupBox* panel(const QString& heading, QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    auto* title = new QLabel(heading, box);
    title->setAlignment(Qt::AlignHCenter);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    return box;
}

// A box with a note to its right; the stretch keeps the pair at the left of the row.
QWidget* withNote(QWidget* box, const QString& note, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    h->addWidget(new QLabel(note, row));
    h->addStretch();
    return row;
}

}  // namespace

// Used only when the settings file has no key for the reminder; a stored empty text stays empty.
const QString TfmDocumentdata::DefaultReminder1Text = QStringLiteral(
    "We have not been able to register payment for the invoice listed above and assume there has been an "
    "oversight.We would appreciate payment in the coming days.");
const QString TfmDocumentdata::DefaultReminder2Text = QStringLiteral(
    "The invoice listed above has not been paid in spite of a reminder. Please let us know if there is any "
    "question regarding it. Please note that we reserve the right to charge interest on overdue sums as well as "
    "invoice charge.");
const QString TfmDocumentdata::DefaultReminder3Text = QStringLiteral(
    "This is the last (third) and final reminder on the invoice listed above. We reserve the right to take "
    "whatever legal action deemed necessary if the debt is not settled in the nearest future.");

TfmDocumentdata::TfmDocumentdata(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmDocumentdata"));
    setWindowTitle(QStringLiteral("Program setup"));
    setHelpTopic(QStringLiteral("IDH_DocumentBase"));
    setHelpContext(5);
    addBackItem();
    addHelpItem();
    buildPanels();
    FormCreate();
}

TfmDocumentdata::~TfmDocumentdata() = default;

void TfmDocumentdata::buildPanels()
{
    // panel() here is the form's own content widget; the qualified ::panel below names the helper
    // above.
    auto* grid = new QGridLayout(panel());

    // Invoices
    QGroupBox* invoices = ::panel(QStringLiteral("Invoices"), panel());
    rgEnvelope = new QGroupBox(QStringLiteral("Window on envelope"), invoices);
    rgEnvelope->setObjectName(QStringLiteral("rgEnvelope"));
    auto* envelopeLayout = new QVBoxLayout(rgEnvelope);
    rbLeftSide = new QRadioButton(QStringLiteral("Left side"), rgEnvelope);
    rbRightSide = new QRadioButton(QStringLiteral("Right side"), rgEnvelope);
    envelopeLayout->addWidget(rbLeftSide);
    envelopeLayout->addWidget(rbRightSide);
    // Both radio buttons share one handler, which reads which button is now checked.
    platform::connectCommand(rbLeftSide, &QRadioButton::clicked, this, &TfmDocumentdata::rgEnvelopeClick);
    platform::connectCommand(rbRightSide, &QRadioButton::clicked, this, &TfmDocumentdata::rgEnvelopeClick);
    cbAuto = new QCheckBox(QStringLiteral("Automatic invoice numbers"), invoices);
    cbAuto->setObjectName(QStringLiteral("cbAuto"));
    cbRound = new QCheckBox(QStringLiteral("Rounding of total on invoice"), invoices);
    cbRound->setObjectName(QStringLiteral("cbRound"));
    edTerms = digitsBox(2, invoices);
    edTerms->setObjectName(QStringLiteral("edTerms"));
    mFreeText = new QPlainTextEdit(invoices);
    mFreeText->setObjectName(QStringLiteral("mFreeText"));
    mFreeText->setMaximumHeight(60);
    auto* invoiceForm = new QFormLayout;
    invoiceForm->addRow(rgEnvelope);
    invoiceForm->addRow(cbAuto);
    invoiceForm->addRow(cbRound);
    invoiceForm->addRow(QStringLiteral("Terms:"), withNote(edTerms, QStringLiteral("(days)"), invoices));
    invoiceForm->addRow(QStringLiteral("Free text:"), mFreeText);
    // The cast holds because ::panel gave the group box a QVBoxLayout; the same cast follows each
    // panel.
    static_cast<QVBoxLayout*>(invoices->layout())->addLayout(invoiceForm);

    // Customers
    QGroupBox* customers = ::panel(QStringLiteral("Customers"), panel());
    cbAutoCustNo = new QCheckBox(QStringLiteral("Automatic customer numbers"), customers);
    cbAutoCustNo->setObjectName(QStringLiteral("cbAutoCustNo"));
    // Shows or hides the next-number row to match the box.
    platform::connectCommand(cbAutoCustNo, &QCheckBox::clicked, this, &TfmDocumentdata::cbAutoCustNoClick);
    lbNextCustNo = new QLabel(QStringLiteral("Next customer number:"), customers);
    lbNextCustNo->setObjectName(QStringLiteral("lbNextCustNo"));
    // Five digits at most, so the next customer number in this box can be at most 99999.
    edNextCustNo = digitsBox(5, customers);
    edNextCustNo->setObjectName(QStringLiteral("edNextCustNo"));
    auto* customerForm = new QFormLayout;
    customerForm->addRow(cbAutoCustNo);
    customerForm->addRow(lbNextCustNo, edNextCustNo);
    static_cast<QVBoxLayout*>(customers->layout())->addLayout(customerForm);

    // Finance charging
    QGroupBox* finance = ::panel(QStringLiteral("Finance charging"), panel());
    edInterestrate = new QLineEdit(finance);
    edInterestrate->setObjectName(QStringLiteral("edInterestrate"));
    edInvCharge = new QLineEdit(finance);
    edInvCharge->setObjectName(QStringLiteral("edInvCharge"));
    edThreshold = new QLineEdit(finance);
    edThreshold->setObjectName(QStringLiteral("edThreshold"));
    for (QLineEdit* e : {edInterestrate, edInvCharge, edThreshold})
        e->setFixedWidth(80);  // a long note beside the box must not squeeze it
    auto* financeForm = new QFormLayout;
    financeForm->addRow(QStringLiteral("Interest rate:"), withNote(edInterestrate, QStringLiteral("(%)"), finance));
    financeForm->addRow(QStringLiteral("Invoice charge:"), edInvCharge);
    financeForm->addRow(QStringLiteral("Lowest amount:"),
                        withNote(edThreshold, QStringLiteral("(no charges below this amount)"), finance));
    static_cast<QVBoxLayout*>(finance->layout())->addLayout(financeForm);

    // Reminding
    QGroupBox* reminding = ::panel(QStringLiteral("Reminding"), panel());
    auto* remindForm = new QFormLayout;
    auto reminder = [&](QLineEdit*& days, const char* daysName, QPlainTextEdit*& text, const char* textName,
                        const QString& caption) {
        days = new QLineEdit(reminding);  // anything may be typed; saving corrects it
        days->setMaximumWidth(60);
        days->setObjectName(QLatin1String(daysName));
        text = new QPlainTextEdit(reminding);
        text->setObjectName(QLatin1String(textName));
        text->setMaximumHeight(60);
        text->setMinimumWidth(240);  // a few words a line, however wide the other panels are
        remindForm->addRow(caption, withNote(days, QStringLiteral("(days)"), reminding));
        remindForm->addRow(QStringLiteral("Text:"), text);
    };
    reminder(edRemind1Days, "edRemind1Days", mRemind1Text, "mRemind1Text", QStringLiteral("First reminder after:"));
    reminder(edRemind2Days, "edRemind2Days", mRemind2Text, "mRemind2Text", QStringLiteral("Second reminder after:"));
    reminder(edRemind3Days, "edRemind3Days", mRemind3Text, "mRemind3Text", QStringLiteral("Third reminder after:"));
    static_cast<QVBoxLayout*>(reminding->layout())->addLayout(remindForm);

    // Printing
    QGroupBox* printing = ::panel(QStringLiteral("Printing"), panel());
    edTopMargin = new QLineEdit(printing);
    edTopMargin->setObjectName(QStringLiteral("edTopMargin"));
    edBottomMargin = new QLineEdit(printing);
    edBottomMargin->setObjectName(QStringLiteral("edBottomMargin"));
    for (QLineEdit* e : {edTopMargin, edBottomMargin})
        e->setMaximumWidth(60);
    platform::connectCommand(edTopMargin, &QLineEdit::editingFinished, this, &TfmDocumentdata::edTopMarginExit);
    platform::connectCommand(edBottomMargin, &QLineEdit::editingFinished, this, &TfmDocumentdata::edBottomMarginExit);
    btnTestPrint = new QPushButton(QStringLiteral("Printing test"), printing);
    btnTestPrint->setObjectName(QStringLiteral("btnTestPrint"));
    btnTestPrint->setAutoDefault(false);
    platform::connectCommand(btnTestPrint, &QPushButton::clicked, this, &TfmDocumentdata::btnTestPrintClick);
    auto* printForm = new QFormLayout;
    printForm->addRow(QStringLiteral("Printers top margin:"), edTopMargin);
    printForm->addRow(QStringLiteral("Printers bottom margin:"), edBottomMargin);
    printForm->addRow(btnTestPrint);
    static_cast<QVBoxLayout*>(printing->layout())->addLayout(printForm);

    grid->addWidget(invoices, 0, 0);
    grid->addWidget(customers, 1, 0);
    grid->addWidget(finance, 2, 0);
    // Reminding spans rows 0 and 1 of the right column, and printing sits below it, beside finance
    // charging.
    grid->addWidget(reminding, 0, 1, 2, 1);
    grid->addWidget(printing, 2, 1);
}

void TfmDocumentdata::FormCreate()
{
    core::StartupValues& values = core::startupValues();
    m_file = std::make_unique<settings::IniFile>(settings::invoiceFilePath(values.dataFolder));
    const settings::IniFile& f = *m_file;

    // Kept apart from the box: the test page uses the terms read at opening, not later edits.
    m_termsAtOpening = f.readInteger(Invoice, QStringLiteral("Terms"), 0);
    edTerms->setText(QString::number(m_termsAtOpening));
    // Stored text is decoded first and then turned into the memo's plain text; FormClose does the
    // reverse with memoLinesText and EncodeSettingsText.
    mFreeText->setPlainText(settings::memoPlainText(
        TdmService::DecodeSettingsText(f.readString(Invoice, QStringLiteral("Free Text"), QString()))));
    cbAuto->setChecked(f.readBool(Invoice, QStringLiteral("Autonum"), false));
    cbRound->setChecked(f.readBool(Invoice, QStringLiteral("Rounding"), false));

    // The envelope side goes into memory at opening. Any stored text other than "Left side",
    // including a missing key, checks the right side.
    values.envelope = f.readString(Invoice, QStringLiteral("Envelope"), QStringLiteral("Right side"));
    (values.envelope == QLatin1String("Left side") ? rbLeftSide : rbRightSide)->setChecked(true);

    cbAutoCustNo->setChecked(f.readBool(Invoice, QStringLiteral("AutoCust"), false));
    // Setting the check from code does not emit clicked, so the handler is called here to match
    // the next-number row's visibility.
    cbAutoCustNoClick();
    // The file keeps the last number used, and the box shows the next one: a stored 41 shows as
    // 42, and FormClose subtracts one again.
    edNextCustNo->setText(QString::number(f.readInteger(Invoice, QStringLiteral("LastCustNo"), 0) + 1));

    edRemind1Days->setText(QString::number(f.readInteger(Invoice, QStringLiteral("Reminder1Days"), 0)));
    edRemind2Days->setText(QString::number(f.readInteger(Invoice, QStringLiteral("Reminder2Days"), 0)));
    edRemind3Days->setText(QString::number(f.readInteger(Invoice, QStringLiteral("Reminder3Days"), 0)));
    // hasKey separates a missing key, which gives the default text, from a key stored empty, which
    // gives an empty text.
    auto reminderText = [&f](const char* key, const QString& fallback) {
        const QString stored = f.readString(Invoice, QLatin1String(key), QString());
        return f.hasKey(Invoice, QLatin1String(key)) ? settings::memoPlainText(TdmService::DecodeSettingsText(stored))
                                                     : fallback;
    };
    mRemind1Text->setPlainText(reminderText("Reminder1Text", DefaultReminder1Text));
    mRemind2Text->setPlainText(reminderText("Reminder2Text", DefaultReminder2Text));
    mRemind3Text->setPlainText(reminderText("Reminder3Text", DefaultReminder3Text));

    // The decimal values are kept as text, so they show exactly as stored.
    edInterestrate->setText(f.readString(Invoice, QStringLiteral("Interestrate"), QString()));
    edInvCharge->setText(f.readString(Invoice, QStringLiteral("InvoiceCharge"), QString()));
    edThreshold->setText(f.readString(Invoice, QStringLiteral("Threshold"), QString()));

    // A missing margin key gives 10 for the top and 15 for the bottom, the same values integerOr
    // uses below.
    edTopMargin->setText(QString::number(f.readInteger(Printing, QStringLiteral("Topmargin"), 10)));
    edBottomMargin->setText(QString::number(f.readInteger(Printing, QStringLiteral("Bottommargin"), 15)));
}

void TfmDocumentdata::rgEnvelopeClick()
{
    // The radio's own caption is the value kept, which is why FormCreate compares the stored text
    // with "Left side".
    core::startupValues().envelope = rbLeftSide->isChecked() ? rbLeftSide->text() : rbRightSide->text();
}

void TfmDocumentdata::cbAutoCustNoClick()
{
    lbNextCustNo->setVisible(cbAutoCustNo->isChecked());
    edNextCustNo->setVisible(cbAutoCustNo->isChecked());
}

void TfmDocumentdata::edTopMarginExit()
{
    // Pairs the box's top margin with the bottom margin in memory. An unreadable box is set to
    // "10" before the check.
    acceptMargins(integerOr(edTopMargin, QStringLiteral("10")), core::startupValues().bottomMargin);
}

void TfmDocumentdata::edBottomMarginExit()
{
    acceptMargins(core::startupValues().topMargin, integerOr(edBottomMargin, QStringLiteral("15")));
}

// Takes both margins or neither. On a rejection, both boxes go back to the margins in memory, a
// warning is shown, and false is returned.
bool TfmDocumentdata::acceptMargins(int top, int bottom)
{
    core::StartupValues& values = core::startupValues();
    const QString problem = settings::marginsProblem(top, bottom);
    if (!problem.isEmpty()) {
        // The margins in use stay; the boxes show them again.
        edTopMargin->setText(QString::number(values.topMargin));
        edBottomMargin->setText(QString::number(values.bottomMargin));
        platform::messages().warning(problem);
        return false;
    }
    values.topMargin = top;
    values.bottomMargin = bottom;
    return true;
}

// The free text in the line form that the settings file stores.
QString TfmDocumentdata::freeTextLines() const { return settings::memoLinesText(mFreeText->toPlainText()); }

void TfmDocumentdata::btnTestPrintClick()
{
    // The page is created now, so it takes the envelope side and margins in memory at
    // this moment: a radio choice or a margin box just left shows at once.
    if (core::startupValues().countryCode == QLatin1String("US")) {
        // A US country code gives the US test page, and any other code gives the other one. The
        // page lives only for this call, because previewModal returns only after the preview
        // closes.
        TfmqrTestUS page;
        SetTestValuesUS(page);
        page.report().previewModal();
    } else {
        TfmqrTestM page;
        SetTestValuesM(page);
        page.report().previewModal();
    }
}

TestPageValues TfmDocumentdata::testValues(const QString& invoiceNo) const
{
    // The test page gets today's date, the terms from opening, and the free text as it stands in
    // the box now.
    return TestPageValues{invoiceNo, core::Date::today(), m_termsAtOpening, mFreeText->toPlainText()};
}

// The two test pages use placeholder invoice numbers of different lengths: seven zeros here, nine
// for the US page.
void TfmDocumentdata::SetTestValuesM(TfmqrTestM& page) { page.fill(testValues(QStringLiteral("0000000"))); }

void TfmDocumentdata::SetTestValuesUS(TfmqrTestUS& page) { page.fill(testValues(QStringLiteral("000000000"))); }

void TfmDocumentdata::FormClose()
{
    settings::IniFile& f = *m_file;
    // An empty terms box is stored as 0 and also shows "0" afterwards.
    f.writeInteger(Invoice, QStringLiteral("Terms"), integerOr(edTerms, QStringLiteral("0")));
    f.writeString(Invoice, QStringLiteral("Free Text"), TdmService::EncodeSettingsText(freeTextLines()));
    f.writeBool(Invoice, QStringLiteral("Autonum"), cbAuto->isChecked());
    f.writeBool(Invoice, QStringLiteral("Rounding"), cbRound->isChecked());
    f.writeString(Invoice, QStringLiteral("Envelope"),
                  rbLeftSide->isChecked() ? rbLeftSide->text() : rbRightSide->text());

    // Read even when automatic numbers are off. A box showing 42 stores 41, and an empty box
    // stores 0 − 1 = −1.
    const int nextCustomer = integerOr(edNextCustNo, QStringLiteral("0"));
    f.writeBool(Invoice, QStringLiteral("AutoCust"), cbAutoCustNo->isChecked());
    f.writeInteger(Invoice, QStringLiteral("LastCustNo"), nextCustomer - 1);

    f.writeInteger(Invoice, QStringLiteral("Reminder1Days"), integerOr(edRemind1Days, QStringLiteral("0")));
    f.writeInteger(Invoice, QStringLiteral("Reminder2Days"), integerOr(edRemind2Days, QStringLiteral("0")));
    f.writeInteger(Invoice, QStringLiteral("Reminder3Days"), integerOr(edRemind3Days, QStringLiteral("0")));
    f.writeString(Invoice, QStringLiteral("Reminder1Text"),
                  TdmService::EncodeSettingsText(settings::memoLinesText(mRemind1Text->toPlainText())));
    f.writeString(Invoice, QStringLiteral("Reminder2Text"),
                  TdmService::EncodeSettingsText(settings::memoLinesText(mRemind2Text->toPlainText())));
    f.writeString(Invoice, QStringLiteral("Reminder3Text"),
                  TdmService::EncodeSettingsText(settings::memoLinesText(mRemind3Text->toPlainText())));

    // Decimal texts are kept as typed once they read as numbers in the system's format.
    for (QLineEdit* box : {edInterestrate, edInvCharge, edThreshold})
        if (!core::parseNumber(box->text()))
            box->setText(QStringLiteral("0"));
    // The boxes checked just above are written as their text, so a number's system format is kept
    // as typed.
    f.writeString(Invoice, QStringLiteral("Interestrate"), edInterestrate->text());
    f.writeString(Invoice, QStringLiteral("InvoiceCharge"), edInvCharge->text());
    f.writeString(Invoice, QStringLiteral("Threshold"), edThreshold->text());

    // A margin pair that fails the check is not written; the margins already in memory are stored,
    // and the user is warned.
    acceptMargins(integerOr(edTopMargin, QStringLiteral("10")), integerOr(edBottomMargin, QStringLiteral("15")));
    const core::StartupValues& values = core::startupValues();
    f.writeInteger(Printing, QStringLiteral("Topmargin"), values.topMargin);
    f.writeInteger(Printing, QStringLiteral("Bottommargin"), values.bottomMargin);

    QString error;
    // Writes everything set above in one step; on failure the reason is shown.
    if (!f.updateFile(&error))
        platform::messages().error(error);
}
