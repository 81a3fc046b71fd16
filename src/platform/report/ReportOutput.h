#pragma once
#include "report/Report.h"

#include <QString>

class QPrinter;

// Printing and exporting a report. Each call is a new run of the report,
// so its totals start from zero whatever ran before.
namespace ReportOutput {
bool exportTo(Report &report, ExportFormat format, const QString &path, QString *error);
// On printer, which takes the report's paper; pages first to last from 0 (-1: to the end).
bool print(Report &report, QPrinter &printer, QString *error, int first = 0, int last = -1);
// At once on the system's default printer, without preview or dialog;
// ran, when given, are the pages of a run already made, printed as they are.
bool printNow(Report &report, QString *error, const ReportPages *ran = nullptr);
// Sets printer to the report's paper, full page, and names the job after
// the report's file name (the print dialog makes its "print to file" name of
// it, so a "/" in a title would point into a folder that does not exist).
void preparePrinter(const Report &report, QPrinter &printer);
// The title as a file name with the suffix: the characters no file name may
// hold become "-"; "relatorio" for an empty title.
QString fileName(const QString &title, const QString &suffix);
}
