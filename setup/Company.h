#pragma once

// The company data window (TfmCompany, "Company data"): the company's own name, address and VAT data.

#include "settings/IniFile.h"
#include "widgets/Form.h"

#include <memory>

class QLabel;
class QLineEdit;

// "Company data": the company's own name and address, laid out by the country code, and
// below them what an electronic invoice needs (VAT number, country, currency, IBAN, BIC).
// Every close stores all values, changed or not, in the company data file and in memory.
// A bad IBAN, BIC or code is named when the user leaves its box.
class TfmCompany : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmCompany(QWidget* parent = nullptr);
    ~TfmCompany() override;

    QLabel* lbRubrik;
    QLineEdit* edCompanyname;
    QLineEdit* edCompanyShortName;
    QLineEdit* edCompanyAddress;
    QLineEdit* edCompanyCity;
    QLineEdit* edCompanyZip;
    QLineEdit* edCompanyState;
    QLineEdit* edCompanyPhone;
    QLineEdit* edCompanyFax;
    QLineEdit* edCompanyEmail;
    QLineEdit* edCompanyBank;
    QLineEdit* edVatNo;
    QLineEdit* edCountryIso;
    QLineEdit* edCurrency;
    QLineEdit* edIban;
    QLineEdit* edBic;
    QLabel* lbCompanyName;
    QLabel* lbCompanyShortName;
    QLabel* lbCompanyAddress;
    QLabel* lbCompanyCity;
    QLabel* lbCompanyZip;
    QLabel* lbCompanyState;
    QLabel* lbCompanyPhone;
    QLabel* lbCompanyFax;
    QLabel* lbCompanyEmail;
    QLabel* lbCompanyBank;
    QLabel* lbVatNo;
    QLabel* lbCountryIso;
    QLabel* lbCurrency;
    QLabel* lbIban;
    QLabel* lbBic;

    void mnBackClick() { close(); }
    void mnHelpClick() { showHelp(); }
    // What is wrong with the box's text, also shown to the user; empty when it is fine.
    QString edIbanExit();
    QString edBicExit();
    QString edCountryIsoExit();
    QString edCurrencyExit();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void layOutForCountry(const QString& countryCode);
    // The country's own currency shows greyed in the empty currency box.
    void showDefaultCurrency();

    std::unique_ptr<settings::IniFile> m_file;
};
