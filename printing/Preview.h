#pragma once

// The print preview window (TfrmNetScapePreview, "Preview"): a report's pages at a zoom, and printing them.

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace report {
class ReportPrinter;
}

namespace printing {
class PageView;
}

// The print preview: the prepared pages of a report, page by page, at a zoom, with
// printing through the printer dialog. It covers the desktop's work area and sees every
// key before its controls do.
class TfrmNetScapePreview : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 543;

    explicit TfrmNetScapePreview(std::shared_ptr<report::ReportPrinter> printer, QWidget* parent = nullptr);
    ~TfrmNetScapePreview() override;

    report::ReportPrinter& reportPrinter() const { return *m_printer; }
    int pageNumber() const;
    int zoom() const;
    QString statusText() const { return m_statusText; }
    bool allowPrinting() const { return m_allowPrinting; }
    // The text of a status bar panel, 0 to 2.
    QString panelText(int panel) const;

    QPushButton* btnPrint;
    QPushButton* btnPrevPage;
    QPushButton* btnNextPage;
    QPushButton* btnZoomIn;
    QPushButton* btnZoomOut;
    QPushButton* btnClose;
    printing::PageView* QRPreview1;
    QStatusBar* StatusBar;
    QProgressBar* ProgressBar;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    bool FormKeyDown(QKeyEvent* event);
    void QRPreview1PageAvailable(int pageNumber);
    void QRPreview1ProgressUpdate(int progress);
    void btnPrevPageClick();
    void btnNextPageClick();
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnPrintClick();
    void btnCloseClick();
    void StatusBarDrawPanel();

    void fitFirstPage();
    void goToPage(int pageNumber);
    void refreshButtonsAndStatus();
    void scrollByTenth(bool horizontal, int direction);

    std::shared_ptr<report::ReportPrinter> m_printer;
    QLabel* m_panels[3];
    QString m_statusText;
    bool m_allowPrinting = false;
    bool m_firstPagePending = false;
    bool m_closed = false;
};
