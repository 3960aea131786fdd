#pragma once

// The fixed-assets windows driven as a user drives them: a fresh data folder with assets
// written directly, fixed formats, messages recorded, and the preview answered by the test,
// which keeps what the preview showed.

#include "accounting/Assets.h"
#include "accounting/OneYear.h"
#include "contracts/Windows.h"
#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace assetstest {

using Fields = std::map<QString, QString>;  // field name -> text

inline core::Money m(const char* text) { return *core::Money::parse(QLatin1String(text)); }

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.company.name = QStringLiteral("Acme Ltd");
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
                ++previews;
                printed = preview->reportPrinter().placements();
                pageCount = preview->reportPrinter().pageCount();
                preview->btnClose->click();
                return preview->result();
            }
            return testsupport::answerOrFail(onModal, dialog);
        });
    }
    void TearDown() override
    {
        closeWindows();
        m_modal.reset();
        m_preview.reset();
        testsupport::endWindowTest();
    }

    // Both windows, as the menu command makes them, the assets window shown.
    TfmAssets& open()
    {
        m_assets = std::make_unique<TfmAssets>();
        m_oneYear = std::make_unique<TfmOneYear>();
        fmAssets = m_assets.get();
        fmOneYear = m_oneYear.get();
        EXPECT_TRUE(testsupport::showActive(*m_assets));
        return *m_assets;
    }
    TfmOneYear& oneYear() { return *m_oneYear; }
    // Closes the assets window as "Back" does; false when it stayed open.
    bool back()
    {
        m_assets->mnBack->trigger();
        return !m_assets->isVisible();
    }
    void closeWindows()
    {
        if (m_assets && m_assets->isVisible())
            m_assets->close();
        fmAssets = nullptr;
        fmOneYear = nullptr;
        m_oneYear.reset();
        m_assets.reset();
    }

    void addAssets(const QList<Fields>& rows) const
    {
        data::Session s(QStringLiteral("sCheck"), folder.dataFolder());
        data::Table t(s, QStringLiteral("Assets"));
        t.open();
        for (const Fields& row : rows) {
            t.append();
            for (const auto& [field, text] : row)
                t.fieldByName(field).setString(text);
            t.post();
        }
    }
    // Every asset as stored, each field as text ("" for an empty one).
    QList<Fields> storedAssets() const
    {
        data::Session s(QStringLiteral("sCheck"), folder.dataFolder());
        data::Table t(s, QStringLiteral("Assets"));
        t.open();
        QList<Fields> out;
        for (t.first(); !t.eof(); t.next()) {
            Fields row;
            for (const data::FieldDef& f : t.fieldDefs())
                row[f.name] = t.fieldByName(f.name).isNull() ? QString() : t.fieldByName(f.name).asString();
            out << row;
        }
        return out;
    }

    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    // The texts the last preview showed of an element, in printing order.
    QStringList printedTexts(const QString& element) const
    {
        QStringList out;
        for (const report::Placement& p : printed)
            if (p.name == element)
                out << p.text;
        return out;
    }
    std::optional<report::Placement> printedElement(const QString& element, int occurrence = 0) const
    {
        for (const report::Placement& p : printed)
            if (p.name == element && occurrence-- == 0)
                return p;
        return std::nullopt;
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
    std::function<int(QDialog&)> onModal;  // windows other than the preview
    QList<report::Placement> printed;
    int previews = 0;
    int pageCount = 0;

private:
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
    std::unique_ptr<TfmAssets> m_assets;
    std::unique_ptr<TfmOneYear> m_oneYear;
};

}  // namespace assetstest
