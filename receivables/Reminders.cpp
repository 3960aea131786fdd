/*
 * Runs the reminders window, which has two views. The list view shows the overdue invoices from
 * qReminders, with the current row mirrored in bound boxes. The print view proposes the next
 * reminder and lets the user edit its text. Skip marks an invoice so the list drops it. Print
 * loads the whole invoice head into qReminders2 and fills the print view. Yes previews a US or
 * metric layout filled from both queries and the text box. Only when that layout reports a real
 * print is the reminder recorded, through a second session, and the list run again.
 */
#include "receivables/Reminders.h"

#include "core/Country.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/QueryReadAhead.h"
#include "data/Session.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Screen.h"
#include "receivables/qrReminderM.h"
#include "receivables/qrReminderUS.h"
#include "settings/Service.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each name serves as a column name of the queries and as a caption of the boxes.
const QString InvoiceNo = QStringLiteral("Invoice no");
const QString InvoiceDate = QStringLiteral("Invoice date");
const QString Due = QStringLiteral("Due");
const QString Customer = QStringLiteral("Customer");
const QString Total = QStringLiteral("Total");
const QString Rest = QStringLiteral("Rest");
const QString Delayed = QStringLiteral("Delayed");
const QString Date1 = QStringLiteral("Date 1");
const QString Date2 = QStringLiteral("Date 2");
const QString Date3 = QStringLiteral("Date 3");

// Shown by btnPrintClick when Date 3 of the current row is already set.
const QString TooManyReminders =
    QStringLiteral("You have already printed 3 reminders for this invoice!\r\nSkip it to remove from it the list and "
                   "take other\r\n actions  to get it settled.");

// With NoFocus, tabbing passes over these boxes; they only display values.
QLineEdit* readOnlyBox(QWidget* parent, const char* name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(width);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// Boxes side by side, each under its caption.
void captionedRow(QGridLayout* grid, int row, const std::vector<std::pair<QString, QWidget*>>& boxes)
{
    // Captions go in `row` and boxes in `row + 1`, one column per pair. Each label gets its box's
    // parent as its parent.
    int column = 0;
    for (const auto& [caption, box] : boxes) {
        grid->addWidget(new QLabel(caption, box->parentWidget()), row, column);
        grid->addWidget(box, row + 1, column);
        ++column;
    }
}

// A null date shows as empty text rather than as a formatted empty date.
QString dateText(const data::FieldRef& field) { return field.isNull() ? QString() : core::formatDate(field.asDate()); }

}  // namespace

TfmReminders::TfmReminders(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmReminders"));
    setWindowTitle(QStringLiteral("Reminders"));
    setHelpTopic(QStringLiteral("IDH_Reminders"));
    setHelpContext(38);
    addBackItem();
    addHelpItem();
    FormCreate();
}

TfmReminders::~TfmReminders()
{
    // The grid and the bound boxes read the list; they go before it does.
    delete gdIHead;
    delete pnlInvoice;
}

void TfmReminders::FormCreate()
{
    const QString dataFolder = core::startupValues().dataFolder;
    // The settings are read first, because LIMIT depends on them. With Reminder1Days = 14, LIMIT
    // is 14 days before today and only invoices due before that are listed. With the key missing
    // (0), every invoice due before today is listed.
    m_settings = receivables::ReminderSettings::read(dataFolder);
    LIMIT = core::Date::today().addDays(-m_settings.daysFor(1));

    m_session = std::make_unique<data::Session>(QStringLiteral("sIHeadR"), dataFolder);
    m_session->addTablePassword(QStringLiteral("IHead"));
    // This second connection is used only by RecordReminder.
    m_defaultSession = std::make_unique<data::Session>(QStringLiteral("Default"), dataFolder);
    qReminders = std::make_unique<data::Query>(*m_session);
    qReminders->setStreamed(true);
    // Delayed is computed for each row and is not stored in IHEAD; a due date 30 days before today
    // gives 30.
    qReminders->addCalculatedField(Delayed, data::FieldType::Integer, [](const data::RowView& row) {
        return data::Value(row.fieldByName(Due).asDate().daysTo(core::Date::today()));  // qRemindersCalcFields
    });
    qReminders2 = std::make_unique<data::Query>(*m_session);
    // The read-ahead works on qReminders, and any failure it reports is shown as an error message.
    m_readAhead = new data::QueryReadAhead(*qReminders, this);
    connect(m_readAhead, &data::QueryReadAhead::failed, this,
            [](const QString& message) { platform::messages().error(message); });

    buildListView();
    buildPrintView();
    auto* layout = new QVBoxLayout(panel());
    // The list takes about two thirds of the height; it gives way, so that the window,
    // whichever view it shows, keeps to the screen.
    layout->addWidget(gdIHead, 2);
    layout->addWidget(pnlInvoice, 1);
    layout->addWidget(pnlPrint, 1);
    const platform::ScreenSize screen = platform::screenSize();
    gdIHead->setMinimumHeight(120);
    resize(std::max(screen.width, 640), std::max(screen.usableHeight, 480));

    // The list is opened in its four-line first-run form, ordered by due date, before the grid and
    // the boxes are attached to it.
    runList(QStringLiteral("i.Due"), true);
    gdIHead->setDataSet(*qReminders,
                        {{InvoiceNo},
                         {InvoiceDate},
                         {Due},
                         {Customer, {}, 168},
                         {Total},
                         {Rest},
                         {Delayed},
                         {Date1},
                         {Date2},
                         {Date3}});
    const std::pair<widgets::DbEdit*, QString> bound[] = {{dbedInvoiceNo, InvoiceNo},
                                                          {dbedInvoiceDate, InvoiceDate},
                                                          {dbedDue, Due},
                                                          {dbedCustomer, Customer},
                                                          {dbedTotal, Total},
                                                          {dbedRest, Rest},
                                                          {dbedDelayed, Delayed}};
    for (const auto& [box, fieldName] : bound)
        box->bind(*qReminders, fieldName);
    // The window opens on the list view.
    showPrintView(false);
}

void TfmReminders::buildListView()
{
    gdIHead = new widgets::DbGrid(panel());
    gdIHead->setObjectName(QStringLiteral("gdIHead"));
    gdIHead->setFitColumns(true);
    platform::connectCommand(gdIHead, &widgets::DbGrid::titleClick, this, &TfmReminders::gdIHeadTitleClick);

    pnlInvoice = new QWidget(panel());
    pnlInvoice->setObjectName(QStringLiteral("pnlInvoice"));
    // These boxes mirror the current row of qReminders; PrepareReminder copies their text into the
    // print view.
    auto field = [this](const char* name, int width) {
        auto* box = new widgets::DbEdit(pnlInvoice);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(width);
        return box;
    };
    dbedInvoiceNo = field("dbedInvoiceNo", 100);
    dbedInvoiceDate = field("dbedInvoiceDate", 90);
    dbedDue = field("dbedDue", 90);
    dbedCustomer = field("dbedCustomer", 220);
    dbedTotal = field("dbedTotal", 100);
    dbedRest = field("dbedRest", 100);
    dbedDelayed = field("dbedDelayed", 60);
    btnSkip = button(pnlInvoice, "btnSkip", QStringLiteral("Skip"), QStringLiteral("No reminders for this invoice"));
    platform::connectCommand(btnSkip, &QPushButton::clicked, this, &TfmReminders::btnSkipClick);
    btnPrint =
        button(pnlInvoice, "btnPrint", QStringLiteral("Print"), QStringLiteral("Print reminder for this invoice"));
    platform::connectCommand(btnPrint, &QPushButton::clicked, this, &TfmReminders::btnPrintClick);

    auto* fields = new QGridLayout;
    captionedRow(fields, 0,
                 {{InvoiceNo, dbedInvoiceNo},
                  {InvoiceDate, dbedInvoiceDate},
                  {Due, dbedDue},
                  {Customer, dbedCustomer},
                  {Total, dbedTotal},
                  {Rest, dbedRest},
                  {Delayed, dbedDelayed}});
    auto* caption = new QLabel(QStringLiteral("Selected invoice"), pnlInvoice);
    caption->setAlignment(Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSkip);
    buttons->addWidget(btnPrint);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(pnlInvoice);
    layout->addLayout(fields);
    layout->addWidget(caption);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void TfmReminders::buildPrintView()
{
    pnlPrint = new QWidget(panel());
    pnlPrint->setObjectName(QStringLiteral("pnlPrint"));
    edCustomer = readOnlyBox(pnlPrint, "edCustomer", 220);
    edInvoice = readOnlyBox(pnlPrint, "edInvoice", 100);
    edInvoiceDate = readOnlyBox(pnlPrint, "edInvoiceDate", 90);
    edDue = readOnlyBox(pnlPrint, "edDue", 90);
    edTotal = readOnlyBox(pnlPrint, "edTotal", 100);
    edRest = readOnlyBox(pnlPrint, "edRest", 100);
    edDelayed = readOnlyBox(pnlPrint, "edDelayed", 60);
    edPrinted = readOnlyBox(pnlPrint, "edPrinted", 40);
    edLastReminder = readOnlyBox(pnlPrint, "edLastReminder", 90);
    edDate1 = readOnlyBox(pnlPrint, "edDate1", 90);
    edDate2 = readOnlyBox(pnlPrint, "edDate2", 90);
    edDate3 = readOnlyBox(pnlPrint, "edDate3", 90);
    lbHint = new QLabel(QStringLiteral("HINT: Not time for reminder yet!"), pnlPrint);
    lbHint->setObjectName(QStringLiteral("lbHint"));
    QFont italic = lbHint->font();
    italic.setItalic(true);
    lbHint->setFont(italic);

    gbThisReminder = new QGroupBox(QStringLiteral("This reminder"), pnlPrint);
    gbThisReminder->setObjectName(QStringLiteral("gbThisReminder"));
    edNo = readOnlyBox(gbThisReminder, "edNo", 40);
    mText = new QPlainTextEdit(gbThisReminder);
    mText->setObjectName(QStringLiteral("mText"));
    mText->setTabChangesFocus(true);
    btnYes = button(gbThisReminder, "btnYes", QStringLiteral("Yes"));
    platform::connectCommand(btnYes, &QPushButton::clicked, this, &TfmReminders::btnYesClick);
    btnNo = button(gbThisReminder, "btnNo", QStringLiteral("No"));
    platform::connectCommand(btnNo, &QPushButton::clicked, this, &TfmReminders::btnNoClick);

    auto* invoice = new QGridLayout;
    captionedRow(invoice, 0,
                 {{Customer, edCustomer},
                  {QStringLiteral("Invoice"), edInvoice},
                  {InvoiceDate, edInvoiceDate},
                  {Due, edDue},
                  {Total, edTotal},
                  {Rest, edRest},
                  {Delayed, edDelayed}});
    auto* history = new QHBoxLayout;
    history->addWidget(new QLabel(QStringLiteral("Reminders printed:"), pnlPrint));
    history->addWidget(edPrinted);
    history->addSpacing(24);
    history->addWidget(new QLabel(QStringLiteral("Last reminder:"), pnlPrint));
    history->addWidget(edLastReminder);
    history->addStretch(1);
    auto* proposed = new QHBoxLayout;
    proposed->addWidget(new QLabel(QStringLiteral("Dates for proposed reminders:"), pnlPrint));
    for (QLineEdit* date : {edDate1, edDate2, edDate3})
        proposed->addWidget(date);
    proposed->addSpacing(24);
    proposed->addWidget(lbHint);
    proposed->addStretch(1);

    auto* reminder = new QGridLayout(gbThisReminder);
    reminder->addWidget(new QLabel(QStringLiteral("No."), gbThisReminder), 0, 0);
    reminder->addWidget(edNo, 0, 1, Qt::AlignLeft);
    reminder->addWidget(new QLabel(QStringLiteral("Text:"), gbThisReminder), 1, 0, Qt::AlignTop);
    reminder->addWidget(mText, 1, 1);
    auto* question = new QHBoxLayout;
    question->addWidget(new QLabel(QStringLiteral("Print?"), gbThisReminder));
    question->addWidget(btnYes);
    question->addWidget(btnNo);
    question->addStretch(1);
    reminder->addLayout(question, 2, 1);
    reminder->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(pnlPrint);
    layout->addLayout(invoice);
    layout->addLayout(history);
    layout->addLayout(proposed);
    layout->addWidget(gbThisReminder, 1);
}

bool TfmReminders::printViewShown() const { return !pnlPrint->isHidden(); }

// The views exclude each other: the print view hides the grid and the invoice panel, and the list
// view hides the print panel.
void TfmReminders::showPrintView(bool on)
{
    gdIHead->setHidden(on);
    pnlInvoice->setHidden(on);
    pnlPrint->setHidden(!on);
    if (on)
        mText->setFocus();
}

bool TfmReminders::hasInvoice() const { return qReminders->isOpen() && !qReminders->isEmpty(); }

void TfmReminders::runList(const QString& orderBy, bool firstRun)
{
    qReminders->setSql(receivables::overdueListSql(orderBy, firstRun));
    qReminders->setParam(QStringLiteral("LIMIT"), LIMIT);
    // An archive date of day 0 counts as none, like a null one.
    qReminders->setParam(QStringLiteral("Nolldatum"), core::Date::fromDayNumber(0));
    // Only the first rows are read here, but an order without an index sorts them all first.
    platform::Progress progress(QStringLiteral("Listing the overdue invoices..."), 0);
    // The query is attached to the local progress here.
    qReminders->setProgress(&progress);
    try {
        qReminders->open();
    } catch (const data::EngineError& e) {
        // The query is detached from the progress before it closes, because the local progress
        // ends with this call.
        qReminders->setProgress(nullptr);
        qReminders->close();
        // A cancellation leaves the query closed and the list empty. Any other engine error
        // propagates to the caller.
        if (!data::Query::isCancellation(e))
            throw;
        return;  // cancelled: the list stays empty
    }
    qReminders->setProgress(nullptr);
    // The read-ahead starts only after a successful open.
    m_readAhead->start();
}

void TfmReminders::gdIHeadTitleClick(const QString& title)
{
    // Titles such as Rest or Date 1 give nothing, so the list is not run again and keeps its
    // order.
    if (const std::optional<QString> order = receivables::orderForTitle(title))
        runList(*order);
}

void TfmReminders::btnSkipClick()
{
    if (!hasInvoice())
        return;
    if (!platform::messages().confirm(QStringLiteral("Remove this invoice from the list of delayed payments?")))
        return;
    qReminders->readAll();  // the list lets go of the invoices' read lock before they are written
    data::Query skip(*m_session);
    // Reminder = 4 fails Reminder < 4 in the overdue condition, so the re-run list no longer holds
    // the invoice. The re-run is ordered by due date again.
    skip.setSql(QStringList{QStringLiteral("UPDATE IHEAD"), QStringLiteral("SET Reminder = 4"),
                            QStringLiteral("WHERE \"Invoice no\" = :Number")});
    skip.setParam(QStringLiteral("Number"), qReminders->fieldByName(InvoiceNo).asString());
    skip.execute();
    runList(QStringLiteral("i.Due"));
}

void TfmReminders::btnPrintClick()
{
    if (!hasInvoice())
        return;
    qReminders->readAll();  // the reminder is recorded from another connection: no read lock may stay
    // The number is kept because RecordReminder and printValues run after the preview, when
    // qReminders may have moved or been re-run.
    m_invoiceNumber = qReminders->fieldByName(InvoiceNo).asString();
    // The second query fetches the full head row, with the customer number, address lines and
    // references that the list does not select.
    qReminders2->setSql(
        QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM IHEAD WHERE \"Invoice no\" = :Number")});
    qReminders2->setParam(QStringLiteral("Number"), m_invoiceNumber);
    qReminders2->open();
    // When a third reminder is already printed, only the warning is shown and the window stays on
    // the list.
    if (!qReminders->fieldByName(Date3).isNull()) {
        platform::messages().warning(TooManyReminders);
        return;
    }
    PrepareReminder();
    showPrintView(true);
}

void TfmReminders::PrepareReminder()
{
    const data::FieldRef date1 = qReminders->fieldByName(Date1);
    const data::FieldRef date2 = qReminders->fieldByName(Date2);
    // With Date 1 set and Date 2 null, this is reminder 2.
    ReminderNumber = receivables::reminderNumber(!date1.isNull(), !date2.isNull());
    edNo->setText(QString::number(ReminderNumber));
    // Reminders printed is one less than the number, so it reads 1 when preparing reminder 2.
    edPrinted->setText(QString::number(ReminderNumber - 1));
    // Date 2 is shown when it is set, else Date 1; for a first reminder both are null and the box
    // is empty.
    edLastReminder->setText(!date2.isNull() ? dateText(date2) : dateText(date1));
    mText->setPlainText(settings::memoPlainText(m_settings.textFor(ReminderNumber)));

    // The print view repeats the text of the bound boxes, so it shows the same formatting as the
    // list view.
    edCustomer->setText(dbedCustomer->text());
    edInvoice->setText(dbedInvoiceNo->text());
    edInvoiceDate->setText(dbedInvoiceDate->text());
    edDue->setText(dbedDue->text());
    edTotal->setText(dbedTotal->text());
    edRest->setText(dbedRest->text());
    edDelayed->setText(dbedDelayed->text());

    const core::Date due = qReminders->fieldByName(Due).asDate();
    QLineEdit* const proposed[] = {edDate1, edDate2, edDate3};
    // Each proposed date is the due date plus that reminder's days; with 14, 28 and 42, the three
    // dates fall 14, 28 and 42 days after the due date.
    for (int n = 1; n <= receivables::MaxReminders; ++n)
        proposed[n - 1]->setText(core::formatDate(due.addDays(m_settings.daysFor(n))));
    // A warning only: the reminder may still be printed.
    lbHint->setVisible(due.addDays(m_settings.daysFor(ReminderNumber)) > core::Date::today());
}

receivables::ReminderPrintValues TfmReminders::printValues() const
{
    receivables::ReminderPrintValues v;
    v.reminderNumber = ReminderNumber;
    v.printDate = core::Date::today();
    // If qReminders2 found no head, this number is printed and every other field keeps its
    // default.
    v.invoiceNo = m_invoiceNumber;
    if (!qReminders2->isEmpty()) {
        const data::Query& head = *qReminders2;
        v.invoiceNo = head.fieldByName(InvoiceNo).asString();
        v.invoiceDate = head.fieldByName(InvoiceDate).asDate();
        v.dueDate = head.fieldByName(Due).asDate();
        v.customerNo = head.fieldByName(QStringLiteral("Customer no")).asString();
        v.customerName = head.fieldByName(Customer).asString();
        v.addressLine1 = head.fieldByName(QStringLiteral("Address line 1")).asString();
        v.addressLine2 = head.fieldByName(QStringLiteral("Address line 2")).asString();
        v.addressLine3 = head.fieldByName(QStringLiteral("Address line 3")).asString();
        v.yourReference = head.fieldByName(QStringLiteral("Your reference")).asString();
        v.ourReference = head.fieldByName(QStringLiteral("Our reference")).asString();
        v.total = head.fieldByName(Total).asMoney();
        v.rest = head.fieldByName(Rest).asMoney();
    }
    const QString text = mText->toPlainText();
    // Splitting empty text would give one empty line; the check leaves the list of lines empty
    // instead.
    if (!text.isEmpty())
        v.textLines = text.split(QLatin1Char('\n'));
    return v;
}

void TfmReminders::FillReminderM(TfmqrReminderM& layout) { layout.fill(printValues()); }

void TfmReminders::FillReminderUS(TfmqrReminderUS& layout) { layout.fill(printValues()); }

void TfmReminders::btnYesClick()
{
    // Reset first, so a print from an earlier click is not counted again.
    ReminderPrinted = false;
    {
        // The layout lives until the preview has closed.
        std::unique_ptr<receivables::ReminderLayout> layout;
        // A US country code picks the US layout; every other code picks the metric one.
        if (core::startupValues().countryCode == core::country::US) {
            auto us = std::make_unique<TfmqrReminderUS>();
            FillReminderUS(*us);
            layout = std::move(us);
        } else {
            auto metric = std::make_unique<TfmqrReminderM>();
            FillReminderM(*metric);
            layout = std::move(metric);
        }
        // ReminderLayout calls afterPrint only after a whole reminder has gone to a printer, never
        // for a preview alone.
        layout->afterPrint = [this] { ReminderPrinted = true; };
        // The preview is modal. Leaving the block destroys the layout before anything is recorded.
        layout->report().previewModal();
    }
    // Closing the preview without printing records nothing; either way the window returns to the
    // list.
    if (ReminderPrinted)
        RecordReminder(ReminderNumber);
    showPrintView(false);
}

void TfmReminders::RecordReminder(int reminderNumber)
{
    // The reminder is written through the other session, which is why btnPrintClick first reads
    // the whole list.
    data::Query record(*m_defaultSession);
    record.setSql(receivables::recordReminderSql(reminderNumber));
    record.setParam(QStringLiteral("Number"), m_invoiceNumber);
    record.setParam(QStringLiteral("Dat"), core::Date::today());
    record.execute();
    // The list is run again so the new reminder date shows; its order resets to due date.
    runList(QStringLiteral("i.Due"));
}

void TfmReminders::btnNoClick() { showPrintView(false); }

void TfmReminders::FormClose()
{
    // The grid is detached before the query closes. The table password is removed only after both
    // queries are closed.
    gdIHead->clearDataSet();
    qReminders->close();
    qReminders2->close();
    m_session->removeTablePassword(QStringLiteral("IHead"));
}
