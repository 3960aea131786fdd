#pragma once

// The printer dialog of the preview (TfrmSelectPrinter, "Print"): printer, pages and copies.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace report {
class ReportPrinter;
}

// The printer dialog of the preview: which printer, which pages, how many copies. Made
// anew for every print; the preview fills its state before showing it and reads it back.
class TfrmSelectPrinter : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSelectPrinter(QWidget* parent = nullptr);
    ~TfrmSelectPrinter() override;

    // --- Dialog state
    report::ReportPrinter* reportPrinter = nullptr;  // the pages and the report's printer
    int preselectedPrinter = 0;                      // index in the printer list
    int copies = 1;
    int fromPage = 0;  // both 0: all pages
    int toPage = 0;
    // The printer chosen in the list.
    QString chosenPrinter() const;

    QComboBox* cbPrinters;
    QGroupBox* gbRange;
    QRadioButton* AllPagesRb;
    QRadioButton* RangeRb;
    QLineEdit* FromEdt;
    QLineEdit* ToEdt;
    QGroupBox* gbCopies;
    QSpinBox* CopiesSe;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* StatusLbl;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cbPrintersChange();
    void AllPagesRbClick();
    void FromEdtChange(QLineEdit* box);
    void BitBtn1Click();
    void FormDestroy();

    QStringList m_printers;
};
