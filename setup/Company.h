#pragma once

#include "settings/IniFile.h"
#include "widgets/Form.h"

#include <memory>

class QLabel;
class QLineEdit;

// "Company data": the company's own name and address, laid out by the country code. Every
// close stores all ten values, changed or not, in the company data file and in memory.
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

    void mnBackClick() { close(); }
    void mnHelpClick() { showHelp(); }

protected:
    void FormClose() override;

private:
    void FormCreate();
    void layOutForCountry(const QString& countryCode);

    std::unique_ptr<settings::IniFile> m_file;
};
