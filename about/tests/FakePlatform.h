#pragma once
// A Platform that records the addresses and help files it is asked to open and
// answers openUrl with a preset result. Nothing else is expected of it here.

#include "Platform.h"

#include <QStringList>

class FakePlatform : public larkpost::Platform {
public:
    bool acceptUrls = true;
    QStringList openedUrls;
    QStringList helpFiles;

    larkpost::Answer confirm(QWidget*, const QString&) override { return larkpost::Answer::Cancel; }
    void showError(QWidget*, const QString&, const QString&) override {}
    std::optional<QString> getOpenFileName(QWidget*, const larkpost::FileDialogSettings&) override
    {
        return std::nullopt;
    }
    std::optional<QString> getSaveFileName(QWidget*, const larkpost::FileDialogSettings&) override
    {
        return std::nullopt;
    }
    bool openUrl(const QString& address) override
    {
        openedUrls << address;
        return acceptUrls;
    }
    void showHelp(const QString& helpFilePath) override { helpFiles << helpFilePath; }
};
