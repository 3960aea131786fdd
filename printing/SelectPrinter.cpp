/*
 * Shows the print dialog for a report and keeps its choices in public fields that the caller reads
 * after the dialog closes. Each time the dialog is shown, it reloads the printer list, resets
 * copies to 1 and fills the page range from the report's page count. It also reports whether the
 * selected printer's driver keeps a copy count of 2. The OK button turns the controls back into
 * copies, fromPage and toPage, where 0 and 0 means all pages. Abort rejects the dialog and leaves
 * those fields unchanged.
 */
#include "printing/SelectPrinter.h"

#include "platform/Commands.h"
#include "platform/Screen.h"
#include "printing/PrinterList.h"
#include "report/ReportPrinter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TfrmSelectPrinter::TfrmSelectPrinter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectPrinter"));
    setWindowTitle(QStringLiteral("Print"));

    cbPrinters = new QComboBox(this);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    auto* printerLabel = new QLabel(QStringLiteral("&Printer"), this);
    printerLabel->setBuddy(cbPrinters);

    gbRange = new QGroupBox(QStringLiteral("Print range"), this);
    AllPagesRb = new QRadioButton(QStringLiteral("&All"), gbRange);
    AllPagesRb->setObjectName(QStringLiteral("AllPagesRb"));
    RangeRb = new QRadioButton(QStringLiteral("Pages"), gbRange);
    RangeRb->setObjectName(QStringLiteral("RangeRb"));
    FromEdt = new QLineEdit(gbRange);
    FromEdt->setObjectName(QStringLiteral("FromEdt"));
    ToEdt = new QLineEdit(gbRange);
    ToEdt->setObjectName(QStringLiteral("ToEdt"));
    auto* fromLabel = new QLabel(QStringLiteral("&from:"), gbRange);
    fromLabel->setBuddy(FromEdt);
    auto* toLabel = new QLabel(QStringLiteral("&to:"), gbRange);
    toLabel->setBuddy(ToEdt);
    auto* range = new QGridLayout(gbRange);
    range->addWidget(AllPagesRb, 0, 0, 1, 5);
    range->addWidget(RangeRb, 1, 0);
    range->addWidget(fromLabel, 1, 1);
    range->addWidget(FromEdt, 1, 2);
    range->addWidget(toLabel, 1, 3);
    range->addWidget(ToEdt, 1, 4);

    gbCopies = new QGroupBox(QStringLiteral("Copies"), this);
    CopiesSe = new QSpinBox(gbCopies);
    CopiesSe->setObjectName(QStringLiteral("CopiesSe"));
    CopiesSe->setRange(1, 99);
    auto* copiesLabel = new QLabel(QStringLiteral("Number of &copies:"), gbCopies);
    copiesLabel->setBuddy(CopiesSe);
    auto* copiesLayout = new QVBoxLayout(gbCopies);
    copiesLayout->addWidget(copiesLabel);
    copiesLayout->addWidget(CopiesSe);
    copiesLayout->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Abort"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName(QStringLiteral("StatusLbl"));

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(cbPrinters, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(gbRange, 3);
    groups->addWidget(gbCopies, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(printerRow);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->addWidget(StatusLbl);

    // Both radio buttons go to the same handler, which reads only RangeRb, so a click on either
    // one enables or disables the page boxes.
    platform::connectCommand(cbPrinters, &QComboBox::currentIndexChanged, this, &TfrmSelectPrinter::cbPrintersChange);
    platform::connectCommand(AllPagesRb, &QRadioButton::clicked, this, &TfrmSelectPrinter::AllPagesRbClick);
    platform::connectCommand(RangeRb, &QRadioButton::clicked, this, &TfrmSelectPrinter::AllPagesRbClick);
    platform::connectCommand(FromEdt, &QLineEdit::textChanged, this, [this] { FromEdtChange(FromEdt); });
    platform::connectCommand(ToEdt, &QLineEdit::textChanged, this, [this] { FromEdtChange(ToEdt); });
    platform::connectCommand(BitBtn1, &QPushButton::clicked, this, &TfrmSelectPrinter::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The size is fixed, and the dialog is centred using the screen width and the usable height;
    // for example, a 1920-wide screen puts the left edge at (1920 - 414) / 2 = 753.
    setFixedSize(414, 203);
    const platform::ScreenSize screen = platform::screenSize();
    move((screen.width - width()) / 2, (screen.usableHeight - height()) / 2);
}

TfrmSelectPrinter::~TfrmSelectPrinter() { FormDestroy(); }

QString TfrmSelectPrinter::chosenPrinter() const { return cbPrinters->currentText(); }

// The base handler runs first, and FormShow then runs on every show, so a dialog shown again gets
// a fresh printer list and fresh defaults.
void TfrmSelectPrinter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmSelectPrinter::FormShow()
{
    StatusLbl->setText(QStringLiteral("Wait..."));
    m_printers = printing::printerList();
    {
        // Signals are blocked so that clearing and refilling the combo box does not probe a driver
        // for each index change; FormShow probes once at its end.
        const QSignalBlocker quiet(cbPrinters);
        cbPrinters->clear();
        cbPrinters->addItems(m_printers);
        cbPrinters->setCurrentIndex(std::clamp(preselectedPrinter, 0, int(m_printers.size()) - 1));
    }
    copies = 1;
    CopiesSe->setValue(copies);
    // Without a report printer, the page count is 0, so the To box starts at "0".
    const int pageCount = reportPrinter ? reportPrinter->pageCount() : 0;
    AllPagesRb->setText(QStringLiteral("All %1 pages").arg(pageCount));
    AllPagesRb->setChecked(true);
    // Called directly because setChecked does not emit clicked, and the page boxes must be
    // disabled while All is selected.
    AllPagesRbClick();
    FromEdt->setText(QStringLiteral("1"));
    ToEdt->setText(QString::number(pageCount));
    cbPrintersChange();
}

void TfrmSelectPrinter::cbPrintersChange()
{
    if (!reportPrinter || cbPrinters->currentIndex() < 0)
        return;
    // Probes the driver the way the report printer would use it, then puts everything back.
    const QString formerPrinter = reportPrinter->printerName();
    const int formerCopies = reportPrinter->copies();
    // The report printer is switched to the selected printer with 2 copies, so driverCopies sees
    // the same settings a real print would use.
    reportPrinter->setPrinterName(cbPrinters->currentText());
    reportPrinter->setCopies(2);
    const int kept = printing::driverCopies(reportPrinter->printerName(), reportPrinter->copies());
    reportPrinter->setPrinterName(formerPrinter);
    reportPrinter->setCopies(formerCopies);
    // A result of 2 means the driver kept the requested copy count; any other value is read as
    // single copies only.
    StatusLbl->setText(kept == 2 ? QStringLiteral("Printer can handle multiple printouts")
                                 : QStringLiteral("Printer can only handle single printouts"));
}

void TfrmSelectPrinter::AllPagesRbClick()
{
    const bool range = RangeRb->isChecked();
    FromEdt->setEnabled(range);
    ToEdt->setEnabled(range);
}

void TfrmSelectPrinter::FromEdtChange(QLineEdit* box)
{
    const QString text = box->text();
    // Any character outside 0–9 empties the whole box instead of removing only that character, so
    // "12a" becomes "". Clearing emits textChanged again, and the empty text then passes this
    // check.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); }))
        box->clear();
}

void TfrmSelectPrinter::BitBtn1Click()
{
    copies = CopiesSe->value();
    fromPage = 0;
    toPage = 0;
    if (RangeRb->isChecked()) {
        // An empty box stands for its end of the report.
        const int pageCount = reportPrinter ? reportPrinter->pageCount() : 0;
        // A box holds only digits here, so toInt reads it directly; for example, From "" and To
        // "5" give pages 1 to 5, and From "3" with To "" on a 10-page report gives 3 to 10.
        fromPage = FromEdt->text().isEmpty() ? 1 : FromEdt->text().toInt();
        toPage = ToEdt->text().isEmpty() ? pageCount : ToEdt->text().toInt();
    }
    accept();
}

void TfrmSelectPrinter::FormDestroy() { m_printers.clear(); }
