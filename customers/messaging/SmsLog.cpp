/*
 * Keeps the message log in one table for customers and one for suppliers, with Destino choosing
 * the table and the person column. proxima reads where the numbering stands; gravar inserts one
 * row with the batch and number its caller chose.
 */
#include "customers/messaging/SmsLog.h"

#include "data/ClientSession.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString tabela(SmsLog::Destino d)
{
    return d == SmsLog::Destino::Clientes ? QStringLiteral("SMS_CLIENTES")
                                          : QStringLiteral("SMS_FORNECEDORES");
}

} // namespace

SmsLog::Numeracao SmsLog::proxima(Destino destino)
{
    QSqlQuery q = clientSession().connection()->query(
        QStringLiteral("select max(LOTE), max(SEUNUMERO) from ") + tabela(destino));
    Numeracao n;
    if (q.next()) {
        // max() over an empty table still gives one row, of nulls that convert to 0, so the first
        // batch is 1. With 7 and 120 logged, the result is batch 8 and last number 120.
        n.lote = q.value(0).toInt() + 1;
        n.ultimoNumero = q.value(1).toInt();
    }
    return n;
}

void SmsLog::gravar(Destino destino, const Registro &r)
{
    const QString pessoa = destino == Destino::Clientes ? QStringLiteral("ID_CLIENTE")
                                                        : QStringLiteral("ID_FORNECEDOR");
    // Only table and column names are spliced into the text; the values are bound in list order.
    // An immediate send binds typed nulls as its scheduled date and time.
    clientSession().connection()->execute(
        QStringLiteral("insert into %1 (ID_EMPRESA, %2, DATAENVIO, HORAENVIO, MENSAGEM, "
                       "DATAAGENDADA, HORAAGENDADA, LOTE, SEUNUMERO, RETORNO, AGENDADO) "
                       "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10)")
            .arg(tabela(destino), pessoa),
        {r.idEmpresa, r.idPessoa, r.envio.date(), r.envio.time(), r.mensagem,
         r.agendado ? QVariant(r.dataAgendada) : QVariant(QMetaType(QMetaType::QDate)),
         r.agendado ? QVariant(r.horaAgendada) : QVariant(QMetaType(QMetaType::QTime)), r.lote,
         r.seuNumero, r.retorno.left(10), r.agendado ? QStringLiteral("S") : QStringLiteral("N")});
}
