#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;
class UpgradeError;

// The steps of the schema upgrade, one procedure per step, each running its statements in
// their working order; and the closing statements that end the run. Each area's steps live
// in the file of that area.

// System, users and settings.
void ReestruturarLog();
void ReestruturarConfiguracoesGerais();
void ReestruturarUsuarioEmpresas();
void ReestruturarVersao();
// The record of the database's upkeep (when the indexes' statistics were last refreshed).
void recordOfUpkeep();
void closingUserCashAuditor();
// The installation's secrets (certificate, e-mail and proxy passwords, the NFC-e CSC, the SMS
// passwords) in columns wide enough for their sealed form, and sealed.
void closingSealedSecrets();
// The same before the run copies the database: what is still in the clear is sealed, then a
// database file this program opens itself is written anew without the replaced values, and
// the copies earlier upgrades kept (which hold them) are removed. Stops the run (UpgradeError)
// when it cannot. Whether this run sealed any value.
bool sealSecretsBeforeCopy();
// A refusal of a step after sealSecretsBeforeCopy sealed values (a disk without room to write
// the file anew or to copy it), saying what was done already instead of "Nada foi alterado".
UpgradeError stoppedAfterSealing(const UpgradeError &e);
// Passwords in the weaker forms of earlier versions, done with the secrets (so that neither the
// copy nor the file keeps them): MASTER's built-in digest is removed, the users' unsalted MD5
// digests are wrapped in the salted derivation (each user chooses a new password at the next
// login) and supervisor passwords kept as typed are hashed. Answers the values changed.
int hashWeakPasswords(SqlConnection &connection);
// The password columns wide enough for the salted forms.
void widenPasswordColumns();
// The counts of wrong passwords in a row per workstation and login name.
void closingLoginFailures();
void closingGeneratorsAboveSeededKeys();

// Finance, collection and banking.
void ReestruturarCobranca();
void ReestruturarRefinanciamento();
void ReestruturarContratoRefinanciamento();
void ReestruturarPlanoConta();
void closingChequeFlags();
void closingPayableRates();
void closingChequeRowAndAnticipation();
void closingPaymentFormCash();
void closingChartOfAccountsCompany();
// The operation that had written each instalment a renegotiation or refinancing replaced.
void closingRefinancingOrigin();

// Sales, restaurant and fiscal documents.
void ReestruturarTransportadora();
void ReestruturarNotaFiscal();
void ReestruturarCupomReferenciado();
void ReestruturarEcfTipoPagto();
void ReestruturarMesasPedidos();
void ReestruturarDifal();
void ReestruturarPdv();
void closingSaleRates();
void closingInvoiceOrder();
void closingQuoteNumber();
void closingSaleVolume();
void closingSaleTradeTotal();
void closingSaleCarrierAndTotals();
void closingTriangularInvoiceFlags();
void closingServiceOrderTransfer();
// Every exact column of a document (sale, nota, quote, order, service order) and of its items
// and payments holds at least nine digits before the comma.
void closingDocumentMoneyWidths();

// Products, stock and purchasing.
void AtualizarDataUltimaEntrada();
void ReestruturarProdutoVip();
void ReestruturarPedidoCompra();
void ReestruturarDescontoVip();
void ReestruturarProduto();
void closingPurchaseUnitsAndProducts();
void closingPurchaseItemBalance();
void closingProductMarkupAndSectors();
void closingProductVip();
void closingBillingPlaces();

// Customers, suppliers, CRM and messaging.
void ReestruturarCadastros();
void ReestruturarFornecedor();
void ReestruturarClienteAcompanhar();
void closingSms();
void closingCustomerVip();
void closingCustomerReminder();
void closingSupplierFollowUpTradeInMunicipality();
void closingCustomerMunicipalityTradeIn();
void closingSupplierTypeRow();
// A customer's credit in exact decimals.
void closingExactCustomerCredit();
// The searched text columns' indexes in the Portuguese collation (case and accents ignored).
void closingAccentlessSearchIndexes();
// A customer or supplier with documents is never deleted (a foreign key of each document to
// its party); documents an older version left without their party are listed and the keys
// wait for them.
void closingPartyDocumentKeys();
// What that step left without its key on this run: one line each, then empty.
QStringList documentosSemCadastro();

// The ordering app.
void ReestruturarApp();

// Real estate and buffet.
void ReestruturarImobiliaria();
// The statement that gives a company its default inspector ("Vistoriador Padrão", key 0),
// whom an inspection names when nobody in particular did it: in the company's municipality,
// unless the company has one already.
QString defaultInspectorStatement(int idEmpresa);
void closingBuffetRates();
void closingLandLotEntryNote();

// Sales documents, NF-e and NFC-e.
void ReestruturarCupomItem();
void ReestruturarTransferenciaCentral();
void ReestruturarNFe();
void ReestruturarSAT();
// One row per NF-e number used in a series, found last-first by an index.
void closingNFeNumbers();
// The access key's random code of a sale's or an invoice's document.
void closingNFeNumericCode();
// The nota's mark of a purchase for the recipient's own use or consumption.
void closingNotaOwnUse();
// The instalments of a supplier's NF-e, as it came.
void closingNotaDuplicatas();
// The nota item's unit price to the ten places of the NF-e.
void closingNotaItemPricePlaces();

// Tax code tables and CFOP.
void ReestruturarTributacao();
void ReestruturarCFOP1();
void ReestruturarCFOP2();
void ReestruturarCFOP3();
void ReestruturarCFOP4();

// Stock, warehouse and requisitions.
void ReestruturarSubsetor();
void ReestruturarRomaneio();
void ReestruturarContagemEstoque();
void ReestruturarEnderecoEstoque();
// The address text of a package holds "Não Alocado".
void closingRomaneioAddressText();
// The stock count's item procedure; shipped quantities with the quantity's decimals.
void closingStockCountAndShipping();

// Promotions, payment-form groups and loyalty.
void ReestruturarPromocao();
void ReestruturarFidelidade();

// Receivables, bank collection and IGP-M.
void ReestruturarIGPM();
void ReestruturarCobrancaBancaria();
void ReestruturarContasReceber();

// Clinic and instalment payment forms.
void ReestruturarClinica();
void ReestruturarClinica2();

// Land lots and service-order vehicles.
void ReestruturarLoteLancamentos();
void ReestruturarVeiculosOS();
void ReestruturarLoteamento();

// Placeholder rows, local version key, generators.
void ReestruturarRegistrosPadrao();
void AtualizarNumeroVersaoLocal();
bool ReiniciarGenerator(const QString &generator, qint64 valor, SqlConnection *conexao);
int RetornarMaximo(const QString &tabela, const QString &campo, SqlConnection *conexao);
// Moves a generator up to the highest key of its table (or to the floor, when higher), so that
// the next key it hands out is free. It never moves a generator back: a key once handed out may
// still be named by rows elsewhere. A missing generator is left alone.
void keepGeneratorAboveKeys(const QString &generator, const QString &table, qint64 floor = 0);
void AjustarGenerators();
void closingCrmGenerators();

// Text columns still in the Central European code page move to WIN1252, keeping their data.
void closingWin1252Columns();

// The NCM codes are found by their text (the IBPT copy links every row to its code).
void closingNcmCodeIndex();

// The supplier links of a product are found by the product.
void closingProductSupplierIndex();
// The registries' searches reach products, customers and suppliers through indexes: of the
// upper case of what is typed with letters, of the documents, of the product's price.
void closingProductSearchIndexes();
void closingPartySearchIndexes();
// The quantity of each purchase-order line already sent to entry notas.
void closingPurchaseItemExported();
// A bank account's statement and saved balances are read by account and day.
void closingBankStatementDayIndex();
// One gross/net summary per company, bank account, day and kind of operation.
void closingAnticipationSummaryKey();
// Payment rates with five places, cash movements that keep their payments, and the statement
// row of a receivable or of a returned cheque paid into a bank.
void closingSettlementRateScale();
void closingSettlementMovementKeys();
void closingReceivablePaymentStatementLink();
void closingReturnedChequePaymentStatementLink();
// The interest and expenses a renegotiation agreed, kept apart from the payments' sums.
void closingRenegotiatedCharges();
// A receivable's payment names a receivable that exists (a foreign key); payments an older
// version left without theirs are mended from the renegotiation's backup where it holds them.
void closingReceivablePaymentKey();
// What that step mended, or left without the key, on this run: one line each, then empty.
QStringList pagamentosSemLancamento();
// The customer's credit a bank return's excess gave, on the payment that brought it.
void closingReturnExcessCredit();
// Reference rows of a new database: the municipalities and the default customer type.
void closingMunicipalities();
void closingDefaultCustomerType();
// The sales reports read sales by date and their lines and payments by sale.
void closingSalesReportIndexes();
// The receivables of a period are read by their due date.
void closingAccountsSearchIndexes();
void closingReceivableDueDateIndex();
// One boleto per account and nosso número, with the boletos issued before.
void closingCollectionTitles();
void closingCollectionReturns();
// Each line of a return posted once, known by what it is, whatever file brings it.
void closingCollectionReturnLines();
// A return line's unidentified credit, and the payment a clerk settled with it; a line never
// names a statement row that is gone.
void closingCollectionReturnLineCredits();
// What each settlement took of a return's unidentified credit: a credit pays several titles,
// or part of one, and its rest is the customer's credit or stays unidentified.
void closingUnidentifiedCreditUses();
// The default seller has a region in each company, as every seller the registry saves.
void closingSellerRegions();
// The nossos números an account gave to receivables of more than one customer (before the
// database refused a number given twice): one line each, for the user to issue them again.
QStringList nossosNumerosRepetidos();
