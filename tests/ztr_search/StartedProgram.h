// ztr_search started as main() starts it, for tests that drive the whole program: the application
// object, the search window and the database holder, the window on the screen.
#pragma once

#include "platform/Application.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/formSzukaj.h"

#include <QTest>
#include <memory>

inline void startZintraSearch(std::unique_ptr<platform::Application>& application)
{
    application = std::make_unique<platform::Application>();
    platform::Application::setTitle(QStringLiteral("Zintra Search"));
    createZintraSearchForms(*application);
    frmSzukaj->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
}
