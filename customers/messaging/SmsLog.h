#pragma once

#include <QDateTime>
#include <QString>

// The log of SMS messages sent or scheduled (SMS_CLIENTES, SMS_FORNECEDORES).
namespace SmsLog {

enum class Destino { Clientes, Fornecedores };

struct Numeracao
{
    int lote = 1;         // the batch of the next send
    int ultimoNumero = 0; // the running number the send continues from
};

// The next batch is the highest logged one + 1; numbers continue from the highest logged.
Numeracao proxima(Destino destino);

struct Registro
{
    int idEmpresa = 0;
    int idPessoa = 0;
    QDateTime envio;
    QString mensagem;
    bool agendado = false;
    QDate dataAgendada;
    QTime horaAgendada;
    int lote = 0;
    int seuNumero = 0;
    QString retorno; // kept to its first 10 characters
};

// One row, written at once.
void gravar(Destino destino, const Registro &r);

} // namespace SmsLog
