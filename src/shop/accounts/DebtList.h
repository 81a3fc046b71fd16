#pragma once
#include <QSqlDatabase>
#include <QString>

class Dataset;
class Report;
class ReportPageSink;

// The customers' debt list apart from its window. CLIENTES.LIMITE is its
// work column: each run sets it, for every customer, to the balance of the
// customer's current account at that moment (credits less debits, rounded
// to cents; 0 for a customer without entries), and the list shows the
// customers whose LIMITE is not 0. Entries whose code names no customer
// count nowhere.
namespace DebtList {

// In one transaction: LIMITE set for every customer by one statement,
// tabCliente (the customers of the connection db) put on the customers
// whose LIMITE is not 0 in its current order, and report run over it into
// pages, so that the pages show the figures just set even when another
// counter runs the list at the same time. Two runs at once leave the same
// figures: the second waits for the first and starts over. False, with the
// reason, when nothing could be set or read; the pages are then no report.
bool run(const QSqlDatabase &db, Dataset &tabCliente, Report &report, ReportPageSink &pages, QString *error);

// Sets LIMITE alone, in the transaction open on db or in one of its own.
bool settle(const QSqlDatabase &db, QString *error);

// The customers again without the list's filter.
void end(Dataset &tabCliente);

}
