// The invoicing module's copy of a nota as a new nota in edition.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/ClientSession.h"
#include "data/DMServer2.h"
#include "data/ServerConnections.h"
#include "data/UserFeedback.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"

#include <QDate>

namespace {

// Races with other workstations for a number are short; after this many refusals something
// else is wrong.
constexpr int kTentativas = 20;

// The header's columns copied from the source row, in the statement's order.
const char *const kCopiadosAntes[] = {"id_empresa", "id_fornecedor", "id_cfop", "id_transportadora",
                                      "id_usuario", "id_ecf"};
// The copied columns are split into groups because columns with fixed values go between them in
// the statement. Each name has to be both a field of the source dataset and a column of
// notafiscal.
const char *const kCopiadosMeio[] = {"cancelada", "tipo_operacao", "tipo_nota"};
const char *const kCopiadosDepois[] = {
    "data_entrada_saida", "hora_entrada_saida", "data_alt", "valor_total_produtos", "valor_total_nota",
    "valor_desconto", "taxa_desconto", "desconto_itens", "valor_acrescimo", "taxa_acrescimo", "acrescimo_itens",
    "base_calc_icms", "valor_icms", "base_calc_icms_st", "valor_icms_st", "valor_ipi", "valor_pis",
    "valor_cofins", "valor_frete", "valor_seguro", "outras_despesas_acessorias", "frete_por_conta",
    "codigo_antt", "placa_veiculo", "volume_quantidade", "volume_especie", "volume_marca",
    "volume_numeracao", "volume_peso_bruto", "volume_peso_liquido", "quantidade_fatura"};

// The items' columns copied as they are (quantities included).
const char *const kColunasItem =
    "id_produto, id_cfop, quantidade, valor_unitario, valor_total, preco_custo, taxa_desconto, "
    "valor_desconto, taxa_acrescimo, valor_acrescimo, base_icms, taxa_icms, valor_icms, taxa_pis, "
    "valor_pis, taxa_cofins, valor_cofins, taxa_ipi, valor_ipi, taxa_issqn, valor_issqn, "
    "taxa_icms_st, valor_icms_st, cst, ncm, valor_rateio";

} // namespace

// The header is copied from the current row of cdsNota, as the dataset holds it, but the items are
// copied inside the database from the stored rows of that nota. True comes only after the commit;
// every failure is turned into false here.
bool InvoicingData::ReplicarNotaFiscal(ClientDataSet *cdsNota)
{
    QString numero;
    try {
        if (!cdsNota || !cdsNota->active() || cdsNota->isEmpty())
            return false;
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
        ClientDataSet *geral = clientSession().cdsConfiguracoesGerais;
        // Without a configuration row the series is empty. NFe_Inserir_Sequencia refuses an empty
        // series, so no nota is inserted then.
        const QString serie = geral->active() && !geral->isEmpty()
                                  ? geral->fieldByName(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"))->asString().trimmed()
                                  : QString();
        const int idOrigem = cdsNota->fieldByName(QStringLiteral("id"))->asInteger();

        // colunas and valores must grow together: the same index gives a column, its :pa marker
        // and its value. The two lambdas below keep that by adding to both at once.
        QStringList colunas, marcas;
        QVariantList valores;
        auto copiar = [&](const char *coluna) {
            colunas << QString::fromLatin1(coluna);
            valores << cdsNota->fieldByName(QString::fromLatin1(coluna))->value();
        };
        auto fixar = [&](const char *coluna, const QVariant &v) {
            colunas << QString::fromLatin1(coluna);
            valores << v;
        };
        for (const char *c : kCopiadosAntes)
            copiar(c);
        // The place of the number is noted just before its empty placeholder is added; with the
        // six columns copied so far it is 6. Each attempt writes its number there, so the
        // statement is built only once.
        const int posNumero = int(valores.size());
        fixar("numero", QString());
        fixar("serie", serie);
        fixar("status_nota", QStringLiteral("E"));
        for (const char *c : kCopiadosMeio)
            copiar(c);
        fixar("indicador_forma_pagamento", QStringLiteral("0"));
        copiar("codigo_modelo");
        fixar("data_emissao", QDate::currentDate());
        for (const char *c : kCopiadosDepois)
            copiar(c);
        // The copy starts with both XML flags at "N", whatever the source nota had.
        fixar("xmlnfegerado", QStringLiteral("N"));
        fixar("xmlnfeenviado", QStringLiteral("N"));
        copiar("regime_simples");
        // The markers are made from the final column count, so this has to come after the last
        // copiar or fixar.
        for (int i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral(":pa%1").arg(i);
        const QString insereNota = QStringLiteral("insert into notafiscal (%1) values (%2) returning id")
                                       .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        // One column list serves the insert and the select, which keeps both sides in the same
        // order. :pa0 is the new nota, :pa1 the source.
        const QString insereItens =
            QStringLiteral("insert into notafiscal_item (id, id_notafiscal, %1) select id, :pa0, %1 "
                           "from notafiscal_item where id_notafiscal = :pa1")
                .arg(QLatin1String(kColunasItem));

        // Header, items and the number's record go in together: a failure leaves none of them.
        // A number another workstation recorded first is refused by the sequence's key and the
        // next one is drawn.
        SqlConnection &conexao = *serverConnections().Conexao;
        bool inserida = false;
        for (int tentativa = 0; tentativa < kTentativas && !inserida; ++tentativa) {
            UserFeedback::Busy espera;
            // The transaction belongs to one attempt: a continue leaves it without a commit, and
            // the next attempt starts its own.
            SqlTransaction tx(conexao);
            qint64 proximo = 1;
            // The last number is read again on each attempt, since another workstation may have
            // moved it. A last number "00000041" gives 42, written as "00000042"; a series without
            // numbers starts at 1.
            if (SelecionaSequencialNFe(serie, kModeloNFe))
                proximo = DMServer2->sdsSequencial_Nfe->fieldByName(QStringLiteral("NUM_NOTA"))
                              ->asString().trimmed().toLongLong() + 1;
            numero = QStringLiteral("%1").arg(proximo, 8, 10, QLatin1Char('0'));
            // The number is recorded before the nota is inserted, so a refused number costs no
            // header or items.
            if (!NFe_Inserir_Sequencia(numero, serie, kModeloNFe)) {
                // Only a number taken by another workstation is worth a new try; other refusals
                // end the copy.
                if (numberTakenElsewhere())
                    continue;
                abortSilently(); // the sequence told why
            }
            valores[posNumero] = numero;
            const int novo = conexao.value(insereNota, valores).toInt();
            // A missing id reads as 0, and the items would then be attached to no real nota;
            // throwing here leaves the attempt uncommitted.
            if (novo <= 0)
                throw DatabaseError(QStringLiteral("a nova nota não devolveu o seu código"));
            conexao.execute(insereItens, {novo, idOrigem});
            tx.commit();
            inserida = true;
        }
        // Reached without a nota only when all 20 attempts found their number taken.
        if (!inserida)
            throw DatabaseError(QStringLiteral("não foi possível reservar o próximo número da NF-e"));
        // The message comes after the loop, when the transaction is committed and out of scope, so
        // nothing is held open while the user reads it.
        UserFeedback::information(
            QStringLiteral("Nota Fiscal de Saída replicada com sucesso Número: \"") + numero);
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const Error &e) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::error(QStringLiteral("Erro SQL \"Replicar Nota Fiscal\":\r") + e.message());
        return false;
    }
}
