#pragma once
#include <QString>

// The program's shared state: who is at the counter, the store's own data and
// what the searches picked. Alive for the whole run; texts "S"/"N" for yes/no.

// The operator of this run, copied from the start-up login.
extern QString OperatorName;
extern QString OperatorMaster;   // "S" supervisor, "B" may not close sales, else ordinary
extern double TerminalNumber;
extern QString CalendarOpen;     // "S" while the F3 calendar is open

// Barcode reader settings from PORTA.INI.
extern QString SerialPortName;
extern QString SerialBaud;
extern QString SerialParity;
extern QString SerialDataBits;
extern QString SerialStopBits;
extern QString SerialEnabled;

// The last login and the last supervisor confirmation.
extern QString LoginOk;
extern QString LoginUser;
extern QString LoginMaster;
extern QString SupervisorOk;

// The company row, loaded at each login and when the company screen is left.
extern QString CompanyName;
extern QString CompanyAddress;
extern QString CompanyCity;
extern QString CompanyState;
extern QString CompanyCnpj;
extern QString CompanyStateReg;

// What the searches handed back.
extern QString SelectedCustomerCode; // customer code without padding; empty when none
extern QString SelectedDependent;
extern QString SelectedProductCode;

// The rental being confirmed: the verdict of the last promotion dialog
// ("S"/"N"), the control number drawn from FOTOS, whether the checkout let
// the rental go ahead ("S"/"N") and the payment form written with its copies.
extern QString PromotionGranted;
extern int RentalControl;
extern QString RentalConfirmed;
extern int RentalPaymentForm;
