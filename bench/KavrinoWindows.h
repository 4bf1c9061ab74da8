// The console's five windows for a benchmark, made as the program makes them, the main one shown
// with its caption and clock timers stopped, since their ticks would only add noise; and the
// benchmarks' start, on the offscreen platform unless another is asked for.
#pragma once

#include "kavrino/Unit1.h"
#include "kavrino/Unit2.h"
#include "kavrino/Unit3.h"
#include "kavrino/Unit4.h"
#include "kavrino/Unit5.h"

#include "platform/Application.h"

#include <QApplication>
#include <benchmark/benchmark.h>

struct KavrinoWindows {
    KavrinoWindows()
    {
        Form1 = new TForm1;
        Form3 = new TForm3;
        AboutBox = new TAboutBox;
        Form4 = new TForm4;
        OKBottomDlg = new TOKBottomDlg;
        Form1->Timer1->setEnabled(false);
        Form1->Timer2->setEnabled(false);
        Form1->show();
        QCoreApplication::processEvents();
    }
    ~KavrinoWindows()
    {
        delete OKBottomDlg;
        delete Form4;
        delete AboutBox;
        delete Form3;
        delete Form1;
    }
    KavrinoWindows(const KavrinoWindows&) = delete;
    KavrinoWindows& operator=(const KavrinoWindows&) = delete;
};

inline int runKavrinoBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::Application::setTitle(QStringLiteral("Kavrino"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
