/*
 * The print preview dialog: a row of buttons, a PageView showing the report printer's pages, and a
 * status bar with three panels, the last covered by a progress bar. When the dialog is shown, the
 * view announces the pages already prepared. The first announcement fits the zoom, and every
 * announcement updates the title and the status. Key presses anywhere in the window pass through
 * an application-wide event filter to FormKeyDown before the controls see them. Printing goes
 * through the printer dialog and printPreparedReport, and closing tells the report printer once
 * that the preview is gone.
 */
#include "printing/Preview.h"

#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/PageView.h"
#include "printing/PrintJob.h"
#include "printing/PrinterList.h"
#include "printing/SelectPrinter.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kButtonWidth = 110;
// Fixed widths of the status bar panels: status text, page counter, and the slot the progress bar
// is laid over.
const int kPanelWidths[3] = {100, 100, 50};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedWidth(kButtonWidth);
    // Not auto-default, so a focused button does not become the dialog's default button for Enter.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmNetScapePreview::TfrmNetScapePreview(std::shared_ptr<report::ReportPrinter> printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("frmNetScapePreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setProperty("helpContext", HelpContext);

    btnPrint = makeButton(this, "btnPrint", QStringLiteral("&Print"));
    btnPrevPage = makeButton(this, "btnPrevPage", QStringLiteral("Previous page"));
    btnNextPage = makeButton(this, "btnNextPage", QStringLiteral("Next page"));
    btnZoomIn = makeButton(this, "btnZoomIn", QStringLiteral("Zoom in"));
    btnZoomOut = makeButton(this, "btnZoomOut", QStringLiteral("Zoom out"));
    btnClose = makeButton(this, "btnClose", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (QPushButton* b : {btnPrint, btnPrevPage, btnNextPage, btnZoomIn, btnZoomOut, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();

    QRPreview1 = new printing::PageView(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setReportPrinter(m_printer.get());

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // Plain labels in the status bar; refreshButtonsAndStatus sets their texts.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar);
        m_panels[i]->setFixedWidth(kPanelWidths[i]);
        StatusBar->addWidget(m_panels[i]);
    }
    // A child of the status bar but not added to it: StatusBarDrawPanel places it over the third
    // panel by hand.
    ProgressBar = new QProgressBar(StatusBar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(buttons);
    layout->addWidget(QRPreview1, 1);
    layout->addWidget(StatusBar);

    platform::connectCommand(btnPrint, &QPushButton::clicked, this, &TfrmNetScapePreview::btnPrintClick);
    platform::connectCommand(btnPrevPage, &QPushButton::clicked, this, &TfrmNetScapePreview::btnPrevPageClick);
    platform::connectCommand(btnNextPage, &QPushButton::clicked, this, &TfrmNetScapePreview::btnNextPageClick);
    platform::connectCommand(btnZoomIn, &QPushButton::clicked, this, &TfrmNetScapePreview::btnZoomInClick);
    platform::connectCommand(btnZoomOut, &QPushButton::clicked, this, &TfrmNetScapePreview::btnZoomOutClick);
    platform::connectCommand(btnClose, &QPushButton::clicked, this, &TfrmNetScapePreview::btnCloseClick);
    platform::connectCommand(QRPreview1, &printing::PageView::pageAvailable, this,
                             &TfrmNetScapePreview::QRPreview1PageAvailable);
    platform::connectCommand(QRPreview1, &printing::PageView::progressUpdate, this,
                             &TfrmNetScapePreview::QRPreview1ProgressUpdate);
    // The status bar filter keeps the progress bar over its panel. The application filter hands
    // every key press to eventFilter.
    StatusBar->installEventFilter(this);
    qApp->installEventFilter(this);  // keys reach the window before its controls

    // The report printer's title names the window until the first page arrives.
    if (!m_printer->title().isEmpty())
        setWindowTitle(m_printer->title());
    // Runs last, after every control exists, since it shows the print button and places the
    // progress bar.
    FormCreate();
}

TfrmNetScapePreview::~TfrmNetScapePreview() { qApp->removeEventFilter(this); }

int TfrmNetScapePreview::pageNumber() const { return QRPreview1->pageNumber(); }

int TfrmNetScapePreview::zoom() const { return QRPreview1->zoom(); }

QString TfrmNetScapePreview::panelText(int panel) const { return m_panels[panel]->text(); }

void TfrmNetScapePreview::FormCreate()
{
    m_allowPrinting = true;
    btnPrint->setVisible(m_allowPrinting);
    StatusBarDrawPanel();
    // The whole work area, less the frame the window manager puts around the window, so
    // that the status bar stays on the screen.
    const platform::Desktop desktop = platform::desktop();
    const QRect workArea = desktop.available.marginsRemoved(desktop.frame);
    setGeometry(workArea);
    // Fixed to the work area's size, so the window cannot be resized.
    setFixedSize(workArea.size());
}

void TfrmNetScapePreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmNetScapePreview::FormShow()
{
    // Set on every show, so each showing refits the zoom to the first page.
    m_firstPagePending = true;
    StatusBarDrawPanel();
    // The pages are prepared before the preview opens: they are all available now.
    QRPreview1->announcePages();
}

// Reached through the view's pageAvailable signal, from announcePages; only the first call after a
// show fits the zoom.
void TfrmNetScapePreview::QRPreview1PageAvailable(int pageNumber)
{
    if (m_firstPagePending) {
        m_firstPagePending = false;
        fitFirstPage();
        refreshButtonsAndStatus();
    }
    // Example: with 12 pages the view announces 1, then 12, so the title ends as "Preview - 12
    // pages"; a single page leaves "Preview - page 1".
    setWindowTitle(pageNumber == 1 ? QStringLiteral("Preview - page 1")
                                   : QStringLiteral("Preview - %1 pages").arg(pageNumber));
    // The status text follows the report printer's state at the time of each announcement.
    switch (m_printer->status()) {
    case report::ReportPrinter::Status::Idle:
        m_statusText = QStringLiteral("Ready");
        break;
    case report::ReportPrinter::Status::Busy:
        m_statusText = QStringLiteral("Busy");
        break;
    case report::ReportPrinter::Status::Finished:
        m_statusText = QStringLiteral("Finished");
        break;
    }
    refreshButtonsAndStatus();
}

void TfrmNetScapePreview::QRPreview1ProgressUpdate(int progress)
{
    // Both 0 and 100 show an empty bar, so the bar is blank before the work starts and after it is
    // done.
    ProgressBar->setValue(progress == 0 || progress == 100 ? 0 : progress);
}

void TfrmNetScapePreview::fitFirstPage()
{
    // The zoom that fits the whole page into 95 percent of the viewport, taken on the tighter
    // side. Example: viewport 950 by 700, page 800 by 1100. By width, round(950 / 800 * 95) = 113;
    // by height, round(700 / 1100 * 95) = 60. The zoom becomes 60.
    const QSizeF page = QRPreview1->pageSizePixels();
    const QSize view = QRPreview1->viewport()->size();
    // Avoids dividing by an empty page size, and leaves the zoom unchanged while the viewport has
    // no size yet.
    if (page.isEmpty() || view.isEmpty())
        return;
    const int byWidth = int(std::lround(view.width() / page.width() * 95));
    const int byHeight = int(std::lround(view.height() / page.height() * 95));
    QRPreview1->setZoom(std::min(byWidth, byHeight));
}

void TfrmNetScapePreview::goToPage(int pageNumber)
{
    QRPreview1->setPageNumber(pageNumber);
    refreshButtonsAndStatus();
}

// With no pages both page buttons are disabled and the counter reads "Page 0 of 0".
void TfrmNetScapePreview::refreshButtonsAndStatus()
{
    const int page = QRPreview1->pageNumber();
    const int count = QRPreview1->pageCount();
    btnPrevPage->setEnabled(page > 1);
    btnNextPage->setEnabled(page < count);
    m_panels[0]->setText(m_statusText);
    m_panels[1]->setText(QStringLiteral("Page %1 of %2").arg(page).arg(count));
}

void TfrmNetScapePreview::btnPrevPageClick()
{
    // Pending events are handled before the page number is read and changed.
    QCoreApplication::processEvents();
    if (QRPreview1->pageNumber() > 1)
        goToPage(QRPreview1->pageNumber() - 1);
}

void TfrmNetScapePreview::btnNextPageClick()
{
    QCoreApplication::processEvents();
    if (QRPreview1->pageNumber() < QRPreview1->pageCount())
        goToPage(QRPreview1->pageNumber() + 1);
}

void TfrmNetScapePreview::btnZoomInClick()
{
    QCoreApplication::processEvents();
    QRPreview1->setZoom(QRPreview1->zoom() + 10);  // the view refuses more than 2000
}

void TfrmNetScapePreview::btnZoomOutClick()
{
    QCoreApplication::processEvents();
    // Steps by 10; at 10 or less the button does nothing, and a result below 2 is refused by the
    // view.
    if (QRPreview1->zoom() > 10)
        QRPreview1->setZoom(QRPreview1->zoom() - 10);
}

void TfrmNetScapePreview::btnPrintClick()
{
    // The dialog gets the report printer and its printer's index in the list. An empty name
    // selects the system default, and an unknown name selects the first entry.
    TfrmSelectPrinter dialog(this);
    dialog.reportPrinter = m_printer.get();
    dialog.preselectedPrinter = printing::printerIndex(printing::printerList(), m_printer->printerName());
    if (platform::execModal(dialog) != QDialog::Accepted)
        return;
    // The copies and the page range come straight from the dialog; a from page of 0 or less prints
    // the whole report.
    const printing::PrintRequest request{dialog.chosenPrinter(), dialog.copies, dialog.fromPage, dialog.toPage};
    switch (printing::printPreparedReport(*m_printer, request, this)) {
    case printing::PrintResult::Failed:
        platform::messages().error(QStringLiteral("The report could not be printed on %1.").arg(request.printerName));
        break;
    case printing::PrintResult::NothingSelected:
        // Example: pages 7 to 9 of a 5-page report select nothing, and the warning names all three
        // numbers.
        platform::messages().warning(QStringLiteral("Pages %1 to %2 select no page of this report (it has %3). "
                                                    "Nothing was printed.")
                                         .arg(request.fromPage)
                                         .arg(request.toPage)
                                         .arg(m_printer->pageCount()));
        break;
    case printing::PrintResult::Printed:
    // A finished print and a cancelled PDF file name need no message.
    case printing::PrintResult::Cancelled:
        break;
    }
}

void TfrmNetScapePreview::btnCloseClick() { close(); }

// Close, Escape and the title bar's close button all end in done, so FormClose runs for each of
// them.
void TfrmNetScapePreview::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmNetScapePreview::FormClose()
{
    // Guards against a second call, so previewClosed reaches the report printer only once.
    if (m_closed)
        return;
    m_closed = true;
    m_printer->previewClosed();
}

bool TfrmNetScapePreview::eventFilter(QObject* watched, QEvent* event)
{
    // The progress bar is moved again whenever the status bar changes size or layout, or is shown.
    if (watched == StatusBar
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
        StatusBarDrawPanel();
    // The filter sees events for every object in the application. Only key presses aimed at this
    // window or a widget inside it are handled, and only while the window is visible, so other
    // windows keep their keys.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // True consumes the key; false lets it go on to its widget.
        if ((widget == this || isAncestorOf(widget)) && isVisible())
            return FormKeyDown(static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmNetScapePreview::FormKeyDown(QKeyEvent* event)
{
    // Plain arrow keys are left to the focused control and the scroll area; an arrow with Alt
    // scrolls a tenth of the range.
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        btnPrevPageClick();
        return true;
    case Qt::Key_PageDown:
        btnNextPageClick();
        return true;
    case Qt::Key_Home:
        goToPage(1);
        return true;
    case Qt::Key_End:
        // With no pages this asks for page 0, which the view keeps at 0.
        goToPage(QRPreview1->pageCount());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!alt)
            return false;
        scrollByTenth(true, event->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!alt)
            return false;
        scrollByTenth(false, event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        return false;
    }
}

void TfrmNetScapePreview::scrollByTenth(bool horizontal, int direction)
{
    QScrollBar* bar = horizontal ? QRPreview1->horizontalScrollBar() : QRPreview1->verticalScrollBar();
    // Example: a range of 0 to 1500 moves 150 per press, and a range under 10 moves nothing
    // because of integer division; the scroll bar clamps the value to its range.
    bar->setValue(bar->value() + direction * ((bar->maximum() - bar->minimum()) / 10));
}

void TfrmNetScapePreview::StatusBarDrawPanel()
{
    // One pixel larger than the third panel on every side, and raised so it is painted over that
    // label.
    ProgressBar->setGeometry(m_panels[2]->geometry().adjusted(-1, -1, 1, 1));
    ProgressBar->raise();
}
