/*
 * Builds the payment text of a receipt line from the parts that the DescricaoPagamentos flags
 * select, and a date text that depends on nothing but its argument.
 */
#include "fiscal/printing/danfe/TucaNFeDANFCEClass.h"

#include "fiscal/model/EventCodeTables.h"
#include "fiscal/model/NFe.h"
#include "fiscal/services/nfe/TucaNFe.h"

TTucaNFeDANFCEClass::TTucaNFeDANFCEClass(QObject *AOwner) : TTucaDFeDANFeReport(AOwner) {}

QString TTucaNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem &aPagto)
{
    // Both stay empty unless the payment is an integrated card one, so the brand and authorisation
    // flags are harmless for cash.
    QString bandeira;
    QString autorizacao;
    if ((aPagto.tPag == fpCartaoCredito || aPagto.tPag == fpCartaoDebito)
        && aPagto.tpIntegra == tiPagIntegrado) {
        bandeira = BandeiraCartaoToDescricao(aPagto.tBand);
        autorizacao = QStringLiteral("- Aut: ") + aPagto.cAut;
    }
    QString r;
    if (DescricaoPagamentos & icaTipo)
        r += FormaPagamentoToDescricao(aPagto.tPag) + QLatin1Char(' ');
    if (DescricaoPagamentos & icaBandeira)
        r += bandeira + QLatin1Char(' ');
    if (DescricaoPagamentos & icaAutorizacao)
        r += autorizacao;
    return r;
}

QString DataHoraSistema(const QDateTime &valor)
{
    if (!valor.isValid())
        return QString();
    // Midnight stands for "no time known"; 00:00:01 already prints date and time.
    if (valor.time() == QTime(0, 0))
        return valor.toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}
