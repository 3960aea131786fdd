// The preview window: captions, page buttons, status bar, keys and zoom steps.
#include "printing/Preview.h"
#include "PrintingFixtures.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/PageView.h"
#include "printing/PreviewInterface.h"
#include "report/ReportPrinter.h"

#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using printingtest::PagedReport;

namespace {

// Shows the report in the program's preview, modally, and lets `drive` work the window;
// the window is closed afterwards if `drive` left it open.
int previewModally(report::Report& r, const std::function<void(TfrmNetScapePreview&)>& drive)
{
    // The preview interface is installed only for the scope of this call, so the window that
    // previewModal opens is the TfrmNetScapePreview the handler below casts to.
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    // Stays -1 if the handler never runs, that is, if no dialog was opened modally.
    int result = -1;
    // The handler receives the dialog that the report opens modally. The value it returns is taken
    // as that dialog's result.
    platform::ScopedModalHandler handler([&](QDialog& dialog) {
        // dynamic_cast on a reference throws std::bad_cast for any other dialog type, so an
        // unexpected modal dialog fails the test instead of being driven.
        auto& window = dynamic_cast<TfrmNetScapePreview&>(dialog);
        drive(window);
        // A window that drive left open counts as Rejected. A closed window reports its own
        // result, e.g. Rejected after Esc in the Esc test.
        result = window.isVisible() ? QDialog::Rejected : window.result();
        return result;
    });
    // Every caller expects previewModal to succeed, so the check lives here once.
    EXPECT_TRUE(r.previewModal());
    return result;
}

// Fixes the screen size so that the window size (1024x740 in the one-page test) and the fitted
// zoom do not depend on the machine. The destructor drops the override for later tests.
struct ScreenForTests {
    ScreenForTests() { platform::setScreenSizeForTests(platform::ScreenSize{1024, 740}); }
    ~ScreenForTests() { platform::setScreenSizeForTests(std::nullopt); }
};

TEST(Preview, OnePageReportShowsPageOneWithBothPageButtonsOff)
{
    ScreenForTests screen;
    PagedReport paged(1);
    // With an empty title the caption carries only the page information.
    paged.report.title = QString();
    previewModally(paged.report, [](TfrmNetScapePreview& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Preview - page 1"));
        EXPECT_FALSE(w.btnPrevPage->isEnabled());
        EXPECT_FALSE(w.btnNextPage->isEnabled());
        EXPECT_TRUE(w.btnPrint->isVisible());
        // Pages are prepared before the window shows, so the status already reads Finished and the
        // progress bar is back at 0.
        EXPECT_EQ(w.panelText(0), QStringLiteral("Finished"));
        EXPECT_EQ(w.panelText(1), QStringLiteral("Page 1 of 1"));
        EXPECT_EQ(w.ProgressBar->value(), 0);
        EXPECT_EQ(w.geometry().size(), QSize(1024, 740));
    });
}

TEST(Preview, ThreePageReportPagesWithButtonsAndKeys)
{
    ScreenForTests screen;
    PagedReport paged(3);
    previewModally(paged.report, [](TfrmNetScapePreview& w) {
        // With more than one page the caption gives the page count instead of a page number.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Preview - 3 pages"));
        EXPECT_EQ(w.pageNumber(), 1);
        EXPECT_FALSE(w.btnPrevPage->isEnabled());
        EXPECT_TRUE(w.btnNextPage->isEnabled());

        // Keys reach the window whatever control has the focus.
        w.btnZoomIn->setFocus();
        // The key is sent to btnZoomIn, not to the page view, yet End still reaches the last page.
        QTest::keyClick(w.btnZoomIn, Qt::Key_End);
        EXPECT_EQ(w.pageNumber(), 3);
        EXPECT_FALSE(w.btnNextPage->isEnabled());
        EXPECT_TRUE(w.btnPrevPage->isEnabled());
        EXPECT_EQ(w.panelText(1), QStringLiteral("Page 3 of 3"));
        // The Next button is disabled on the last page, and clicking a disabled QPushButton does
        // nothing.
        w.btnNextPage->click();  // beyond the last page: nothing
        EXPECT_EQ(w.pageNumber(), 3);

        QTest::keyClick(w.QRPreview1, Qt::Key_Home);
        EXPECT_EQ(w.pageNumber(), 1);
        // PageUp on the first page stays there; paging does not wrap.
        QTest::keyClick(w.QRPreview1, Qt::Key_PageUp);
        EXPECT_EQ(w.pageNumber(), 1);
        QTest::keyClick(w.QRPreview1, Qt::Key_PageDown);
        EXPECT_EQ(w.pageNumber(), 2);
        EXPECT_EQ(w.panelText(1), QStringLiteral("Page 2 of 3"));
        w.btnPrevPage->click();
        EXPECT_EQ(w.pageNumber(), 1);
    });
}

TEST(Preview, ZoomStepsAndLimits)
{
    struct Case {
        int start;
        bool zoomIn;
        int afterOne;
        int afterTwo;
    };
    // Each click moves the zoom by 10, and a step that would leave 2 to 2000 is dropped rather
    // than clamped. For example, 100 goes to 110 and then 120. 17 goes to 7, then stays, since -3
    // is refused. 11 stays, since 1 is refused. 1985 goes to 1995, then stays, since 2005 is
    // refused.
    const Case cases[] = {{100, true, 110, 120},    {20, false, 10, 10}, {17, false, 7, 7},  {1985, true, 1995, 1995},
                          {2000, true, 2000, 2000}, {12, false, 2, 2},   {11, false, 11, 11}};
    ScreenForTests screen;
    PagedReport paged(1);
    previewModally(paged.report, [&](TfrmNetScapePreview& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.start);
            // Sets the start directly. The ASSERT stops a case whose start the view refuses before
            // any click is judged.
            w.QRPreview1->setZoom(c.start);
            ASSERT_EQ(w.zoom(), c.start);
            QPushButton* button = c.zoomIn ? w.btnZoomIn : w.btnZoomOut;
            button->click();
            EXPECT_EQ(w.zoom(), c.afterOne);
            button->click();
            EXPECT_EQ(w.zoom(), c.afterTwo);
        }
        // The page view ignores a zoom outside 2 to 2000.
        w.QRPreview1->setZoom(50);
        // Both 1 and 2001 are refused, so the zoom stays at 50.
        w.QRPreview1->setZoom(1);
        w.QRPreview1->setZoom(2001);
        EXPECT_EQ(w.zoom(), 50);
    });
}

TEST(Preview, FirstPageIsFittedAtNinetyFivePercentOfTheView)
{
    ScreenForTests screen;
    PagedReport paged(2);
    previewModally(paged.report, [](TfrmNetScapePreview& w) {
        const QSizeF page = w.QRPreview1->pageSizePixels();
        const QSize view = w.QRPreview1->viewport()->size();
        // For each axis, the fraction of the page that the viewport holds is taken at 95 percent
        // and rounded, and the smaller result wins so that the whole page fits. For example, a
        // view 800 wide with a page 794 wide gives 96, a view 600 high with a page 1123 high gives
        // 51, and the zoom is 51.
        const int expected = std::min(int(std::lround(view.width() / page.width() * 95)),
                                      int(std::lround(view.height() / page.height() * 95)));
        EXPECT_EQ(w.zoom(), expected);
        EXPECT_LT(w.zoom(), 100);
        // The scaled page height fits the viewport, so the first page is seen whole.
        EXPECT_LE(page.height() * w.zoom() / 100, view.height());
    });
}

TEST(Preview, AltArrowsScrollByATenthOfTheRange)
{
    ScreenForTests screen;
    PagedReport paged(1);
    previewModally(paged.report, [](TfrmNetScapePreview& w) {
        // At 400 percent the page is larger than the viewport, so both scrollbars get a range. The
        // ASSERT below keeps a tenth of that range from rounding down to zero.
        w.QRPreview1->setZoom(400);
        QScrollBar* h = w.QRPreview1->horizontalScrollBar();
        QScrollBar* v = w.QRPreview1->verticalScrollBar();
        h->setValue(0);
        v->setValue(0);
        ASSERT_GT(h->maximum(), 100);
        QTest::keyClick(w.btnPrint, Qt::Key_Right, Qt::AltModifier);
        // The step is the range divided by 10 in integers; a range of 0 to 2400 gives 240.
        EXPECT_EQ(h->value(), (h->maximum() - h->minimum()) / 10);
        QTest::keyClick(w.btnPrint, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(w.btnPrint, Qt::Key_Down, Qt::AltModifier);
        // Each key press moves one rounded-down step, so two presses give twice that step.
        EXPECT_EQ(v->value(), 2 * ((v->maximum() - v->minimum()) / 10));
        QTest::keyClick(w.btnPrint, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(v->value(), (v->maximum() - v->minimum()) / 10);
        QTest::keyClick(w.btnPrint, Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(h->value(), 0);
    });
}

TEST(Preview, EscClosesWithoutPrintingAndTheReportWindowContinues)
{
    ScreenForTests screen;
    PagedReport paged(2);
    // Counts the report printer's closed signal, which is expected once when Esc closes the
    // preview.
    QSignalSpy closed(&paged.report.printer(), &report::ReportPrinter::closed);
    bool wasOpen = false;
    const int result = previewModally(paged.report, [&](TfrmNetScapePreview& w) {
        wasOpen = w.isVisible();
        QTest::keyClick(w.QRPreview1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(closed.size(), 1);
    // Nothing was printed, so after-print never ran.
    EXPECT_EQ(paged.afterPrintRuns, 0);
    EXPECT_EQ(paged.beforePrintRuns, 1);  // prepared once for the preview, never printed
}

TEST(Preview, WindowShownWithoutWaitingKeepsItsPagesAndFreesItselfOnClose)
{
    ScreenForTests screen;
    // The interface is held for the whole test, so it outlives the report in the inner scope.
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    QPointer<TfrmNetScapePreview> window;
    {
        PagedReport paged(2);
        // preview() returns without waiting, so the open window is looked up among the top-level
        // widgets.
        ASSERT_TRUE(paged.report.preview());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmNetScapePreview*>(w); found && found->isVisible())
                window = found;
        // The QPointer turns null once the window is deleted, which is what the last check reads.
        ASSERT_TRUE(window);
    }
    // The report is gone; its pages are not.
    EXPECT_EQ(window->reportPrinter().pageCount(), 2);
    // Paging still works after the report is destroyed, because the window keeps the pages through
    // its own report printer.
    window->btnNextPage->click();
    EXPECT_EQ(window->pageNumber(), 2);
    window->btnClose->click();
    // Delivering the posted DeferredDelete events runs any pending deleteLater now, so the
    // QPointer reads null if the window freed itself on close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace

namespace {

// Counts pixels whose gray level, on qGray's 0 to 255 scale, is below 60, which marks the page's
// dark text.
int nearBlackPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 60)
                ++count;
    return count;
}

TEST(Preview, PageViewDrawsThePageInItsOwnColoursOnTheDarkDesk)
{
    // The desk's dark palette gives a fresh painter a light pen; the page's black text
    // must not take it.
    PagedReport paged(1);
    // Preparing fills the report printer's pages, so both the view and renderPage have a page 1.
    ASSERT_TRUE(paged.report.prepare());
    printing::PageView view;
    view.setReportPrinter(&paged.report.printer());
    view.resize(900, 1200);
    view.show();
    QImage shown(view.widget()->size(), QImage::Format_RGB32);
    view.widget()->render(&shown);

    // The reference image has the same size and a white ground, with the page drawn by a fresh
    // painter outside any widget palette.
    QImage direct(shown.size(), QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        paged.report.printer().renderPage(painter, 1);
    }
    // Requiring more than 50 dark pixels keeps the comparison below from passing as 0 equals 0 on
    // a page without text.
    EXPECT_GT(nearBlackPixels(direct), 50);
    EXPECT_EQ(nearBlackPixels(shown), nearBlackPixels(direct));
}

}  // namespace
