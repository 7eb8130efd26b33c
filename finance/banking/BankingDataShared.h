#pragma once

// The design texts of some of the banking module's datasets that its query methods extend with
// conditions, so that a query answers the columns its dataset declares. Each is defined beside
// its dataset's declaration.
namespace BankingSelects {

extern const char *const CaixaValoresAdic;
extern const char *const RateioCaixa;

} // namespace BankingSelects
