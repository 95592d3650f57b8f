#pragma once

#include "report/Report.h"

#include <QImage>
#include <functional>

class QWidget;

namespace report {
class Band;
class Image;
class Label;
class Line;
class SystemData;
}

// The page frame every listing of the suite prints on: A4 portrait, 10 mm
// margins; a header with the company logo, the report title and a rule; a
// footer with the suite's name, the moment of issue and the page number.
// A report, not a window: preview() shows it.
//
// Positions are kept in the design's screen units (96 per inch) and converted
// with mm(), so the layout reads as it was drawn.
class TF_Relatorio_Default5 {
public:
    // Where the company logo comes from. The module sets it when it loads (the
    // framework cannot reach the suite's routines); unset, reports print without one.
    using LogoSource = std::function<QImage()>;
    static void setLogoSource(LogoSource source);

    // Millimetres of a length in design units.
    static qreal mm(qreal units) { return units * 25.4 / 96.0; }

    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5&) = delete;
    TF_Relatorio_Default5& operator=(const TF_Relatorio_Default5&) = delete;

    report::Report& QuickRep() { return m_report; }

    report::Band* QRBand2;
    report::Image* QRImage1;
    int QRImage1Tag = 0;  // 1 once the logo was fetched: at most once per report
    report::Label* QRLabel1;
    report::Line* QRShape2;
    report::Band* QRBand4;
    report::Line* ShapeRodape;
    report::Label* QRLabel4;
    report::Label* QRLabel5;
    report::SystemData* QRSysData1;
    report::Label* QRLabel6;
    report::SystemData* QRSysData2;

    virtual void QuickRepBeforePrint(report::Report& Sender, bool& PrintReport);
    virtual void QRBand2BeforePrint(report::Band& Sender, bool& PrintBand);

    // Modal, maximised, fitted to the page; the user may save it as PDF.
    bool preview(QWidget* parent = nullptr);
    bool exportPdf(const QString& path);

private:
    void createHeader();
    void createFooter();
    void loadLogo();
    report::Report m_report;
};
