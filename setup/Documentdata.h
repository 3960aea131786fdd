#pragma once

// The program setup window (TfmDocumentdata, "Program setup"): options, reminder texts, margins, test pages.

#include "settings/IniFile.h"
#include "setup/TestPage.h"
#include "widgets/Form.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TfmqrTestM;
class TfmqrTestUS;

// "Program setup": invoicing options, customer numbers, finance-charge figures, reminder
// days and texts, and page margins. Everything is written back when the window closes;
// the envelope side and the margins also take effect in memory at once.
class TfmDocumentdata : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmDocumentdata(QWidget* parent = nullptr);
    ~TfmDocumentdata() override;

    // The texts program setup proposes for reminders that were never saved.
    static const QString DefaultReminder1Text;
    static const QString DefaultReminder2Text;
    static const QString DefaultReminder3Text;

    QGroupBox* rgEnvelope;
    QRadioButton* rbLeftSide;
    QRadioButton* rbRightSide;
    QCheckBox* cbAuto;
    QCheckBox* cbRound;
    QLineEdit* edTerms;
    QPlainTextEdit* mFreeText;
    QCheckBox* cbAutoCustNo;
    QLabel* lbNextCustNo;
    QLineEdit* edNextCustNo;
    QLineEdit* edInterestrate;
    QLineEdit* edInvCharge;
    QLineEdit* edThreshold;
    QLineEdit* edRemind1Days;
    QLineEdit* edRemind2Days;
    QLineEdit* edRemind3Days;
    QPlainTextEdit* mRemind1Text;
    QPlainTextEdit* mRemind2Text;
    QPlainTextEdit* mRemind3Text;
    QLineEdit* edTopMargin;
    QLineEdit* edBottomMargin;
    QPushButton* btnTestPrint;

    void rgEnvelopeClick();
    void cbAutoCustNoClick();
    void edTopMarginExit();
    void edBottomMarginExit();
    // Takes the margins into the values in memory when they leave room to print; otherwise
    // says why and shows the margins in use again.
    bool acceptMargins(int top, int bottom);
    void btnTestPrintClick();
    void mnBackClick() { close(); }
    void mnHelpClick() { showHelp(); }

    // The free text as the memo holds it, each line ending in CR LF.
    QString freeTextLines() const;
    // Terms as read when the window opened (the test page uses that value).
    int termsAtOpening() const { return m_termsAtOpening; }

protected:
    void FormClose() override;

private:
    void buildPanels();
    void FormCreate();
    void SetTestValuesM(TfmqrTestM& page);
    void SetTestValuesUS(TfmqrTestUS& page);
    TestPageValues testValues(const QString& invoiceNo) const;

    std::unique_ptr<settings::IniFile> m_file;
    int m_termsAtOpening = 0;
};
