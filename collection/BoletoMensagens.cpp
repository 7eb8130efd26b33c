// The standard sentences of a boleto and the list of remittance instructions.
#include "collection/Boleto.h"

#include "collection/Cnab.h"
#include "platform/Format.h"

#include <cmath>

namespace {

QString money(double value)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), value);
}

QString money(Currency value)
{
    return money(value.toDouble());
}

QString dateText(const QDate &d)
{
    return Format::formatDate(QStringLiteral("dd/mm/yyyy"), d);
}

} // namespace

// Appends to aStringList and leaves the lines already there in place. The order is fixed: protest,
// abatement, the two discounts, interest, fine, payment limit. With ImprimirMensagemPadrao off
// nothing is added.
void TTucaBoleto::AdicionarMensagensPadroes(const TTucaTitulo &t, QStringList &aStringList) const
{
    if (!ImprimirMensagemPadrao)
        return;
    QStringList &out = aStringList;

    // Only a protest the remittance instructs is printed: a protest date on the due date itself
    // (no days) instructs none.
    if (t.DataProtesto().isValid() && t.DiasDeProtesto() > 0) {
        // Calendar days are counted from the two dates, so a title due on the 10th with protest on
        // the 15th prints 5. Working days cannot be had from that difference, so the other branch
        // prints DiasDeProtesto itself.
        if (t.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diCorridos) {
            out << QStringLiteral("Protestar em %1 dias corridos após o vencimento")
                       .arg(Cnab::daysBetween(t.DataProtesto(), t.Vencimento()));
        } else {
            out << QStringLiteral("Protestar no %1º dia útil após o vencimento")
                       .arg(t.DiasDeProtesto() < 2 ? 1 : t.DiasDeProtesto());
        }
    }

    if (!t.ValorAbatimento.isZero()) {
        if (t.DataAbatimento().isValid()) {
            out << QStringLiteral("Conceder abatimento de %1 para pagamento ate %2")
                       .arg(money(t.ValorAbatimento), dateText(t.DataAbatimento()));
        } else {
            out << QStringLiteral("Conceder abatimento de %1").arg(money(t.ValorAbatimento));
        }
    }

    // The date changes the meaning of the value: with one, it is a single discount valid until
    // that day; without one, it is granted per day of early payment. A zero value prints nothing.
    const auto discount = [&out](Currency value, const QDate &until) {
        if (value.isZero())
            return;
        if (until.isValid()) {
            out << QStringLiteral("Conceder desconto de %1 para pagamento até %2")
                       .arg(money(value), dateText(until));
        } else {
            out << QStringLiteral("Conceder desconto de %1 por dia de antecipaçao")
                       .arg(money(value));
        }
    };
    discount(t.ValorDesconto, t.DataDesconto());
    discount(t.ValorDesconto2(), t.DataDesconto2());

    if (!t.ValorMoraJuros.isZero()) {
        // The code decides the unit of ValorMoraJuros. With a value of 2, code "2" or "B" prints
        // "2% ao mês", and other codes print two reais per day.
        const bool monthlyRate = t.CodigoMora() == QLatin1String("2")
                                 || t.CodigoMora() == QLatin1String("B");
        const QString rate =
            monthlyRate ? Format::formatFloat(QStringLiteral("0.####"), t.ValorMoraJuros.toDouble())
                              + QStringLiteral("% ao mês")
                        : money(t.ValorMoraJuros) + QStringLiteral(" por dia");
        if (t.DataMoraJuros().isValid()) {
            // Both texts are passed in one arg call, so a percent sign inside rate is not taken
            // for a placeholder.
            out << QStringLiteral("Cobrar juros de %1 de atraso para pagamento %2")
                       .arg(rate, t.DataMoraJuros() == t.Vencimento()
                                      ? QStringLiteral("após o vencimento.")
                                      : QStringLiteral("a partir de ")
                                            + dateText(t.DataMoraJuros()));
        } else {
            out << QStringLiteral("Cobrar juros de %1 de atraso").arg(rate);
        }
    }

    if (t.PercentualMulta() != 0) {
        // With MultaValorFixo the field already holds an amount in reais and is printed as it
        // stands. Otherwise it is a percentage of the document's value: 2 on 150.75 gives 3.015,
        // cut to 3.01.
        double fine = t.PercentualMulta();
        if (!t.MultaValorFixo) {
            // Truncated to whole cents; the small margin keeps 2.00 from reading as 1.9999...
            fine = t.ValorDocumento().toDouble() * t.PercentualMulta() / 100.0;
            fine = std::floor(fine * 100.0 + 1e-6) / 100.0;
        }
        if (t.DataMulta().isValid()) {
            out << QStringLiteral("Cobrar multa de %1 para pagamento%2")
                       .arg(money(fine), t.DataMulta() == t.Vencimento()
                                             ? QStringLiteral(" após o vencimento.")
                                             : QStringLiteral(" a partir de ")
                                                   + dateText(t.DataMulta()));
        } else {
            out << QStringLiteral("Multa de %1 após o vencimento.").arg(money(fine));
        }
    }

    if (t.DataLimitePagto().isValid()) {
        // A title due on the 1st with a limit on the 31st of the same month prints 30 days. A
        // limit on or before the due date prints the sentence without a count.
        if (t.DataLimitePagto() > t.Vencimento()) {
            out << QStringLiteral("Não Receber após %1 dias")
                       .arg(Cnab::daysBetween(t.DataLimitePagto(), t.Vencimento()));
        } else {
            out << QStringLiteral("Não Receber após o Vencimento");
        }
    }
}

// Lists each remittance occurrence with a readable text, in the order of the enumeration.
TTucaOcorrenciasRemessa TTucaBoleto::GetOcorrenciasRemessa()
{
    TTucaOcorrenciasRemessa out;
    // The loop relies on the remittance occurrences being numbered from 0 with this one last. One
    // declared after it would be left out until this bound is moved.
    const int last = int(TTucaTipoOcorrencia::toRemessaNegativacaoSerasa);
    for (int i = 0; i <= last; ++i) {
        const auto tipo = TTucaTipoOcorrencia(i);
        QString text;
        // These names do not split well at capitals: "IDProd10" would come out as "I D Prod10",
        // and "Baixapor" would stay one word.
        switch (tipo) {
        case TTucaTipoOcorrencia::toRemessaAlterarSeuNumero:
            text = QStringLiteral("Remessa Alterar SeuNumero");
            break;
        case TTucaTipoOcorrencia::toRemessaTransfCessaoCreditoIDProd10:
            text = QStringLiteral("Remessa Transf Cessao Credito ID Prod10");
            break;
        case TTucaTipoOcorrencia::toRemessaBaixaporPagtoDiretoCedente:
            text = QStringLiteral("Remessa Baixa Por Pagto Direto Cedente");
            break;
        default: {
            // The identifier's words, each starting at a capital letter.
            const QString name = TipoOcorrenciaNome(tipo).mid(2); // without "to"
            for (const QChar c : name) {
                // The test for an empty text avoids a leading space: "RemessaRegistrar" becomes
                // "Remessa Registrar".
                if (c.isUpper() && !text.isEmpty())
                    text += ' ';
                text += c;
            }
        }
        }
        out.append({tipo, text});
    }
    return out;
}
