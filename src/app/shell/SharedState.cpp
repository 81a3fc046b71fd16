/*
 * Defines the program-wide variables declared in the header; every text starts empty except
 * PromotionGranted, which starts as "N", while TerminalNumber starts at 1 and both rental integers
 * at 0.
 */
#include "shell/SharedState.h"

QString OperatorName;
QString OperatorMaster;
double TerminalNumber = 1;
QString CalendarOpen;

QString SerialPortName;
QString SerialBaud;
QString SerialParity;
QString SerialDataBits;
QString SerialStopBits;
QString SerialEnabled;

QString LoginOk;
QString LoginUser;
QString LoginMaster;
QString SupervisorOk;

QString CompanyName;
QString CompanyAddress;
QString CompanyCity;
QString CompanyState;
QString CompanyCnpj;
QString CompanyStateReg;

QString SelectedCustomerCode;
QString SelectedDependent;
QString SelectedProductCode;

QString PromotionGranted = QStringLiteral("N");
int RentalControl = 0;
QString RentalConfirmed;
int RentalPaymentForm = 0;
