#pragma once

#include "support/Printers.h"
#include "collection/Boleto.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A boleto component for one bank with the shop's payee filled in, and a clock that stands
// still so that files come out the same on every run.
class CollectionTest : public ::testing::Test
{
protected:
    TTucaBoleto boleto;
    QTemporaryDir dir;

    static QDateTime fixedNow() { return QDateTime(QDate(2025, 3, 5), QTime(14, 30, 15)); }

    // Banks of other sizes of agency or account take theirs.
    void useBank(TTucaTipoCobranca tipo, const QString &agencia = QStringLiteral("1234"),
                 const QString &conta = QStringLiteral("12345"))
    {
        boleto.setClock(fixedNow());
        boleto.Banco()->setTipoCobranca(tipo);
        TTucaCedente &c = *boleto.Cedente();
        c.TipoInscricao = TTucaPessoa::pJuridica;
        c.setCNPJCPF(QStringLiteral("11.222.333/0001-81"));
        c.Nome = QStringLiteral("Loja Exemplo Ltda");
        c.CodigoCedente = QStringLiteral("4567890");
        c.Convenio = QStringLiteral("1234567");
        c.setAgencia(agencia);
        c.setConta(conta);
        c.AgenciaDigito = QStringLiteral("5");
        c.ContaDigito = QStringLiteral("6");
        boleto.DirArqRemessa = dir.path();
        boleto.DirArqRetorno = dir.path();
    }

    // "A receivable of <valor> due on <vencimento>", with its document number.
    TTucaTitulo &titulo(const QString &documento, const QDate &vencimento, double valor)
    {
        TTucaTitulo &t = *boleto.CriarTituloNaLista();
        t.setNumeroDocumento(documento);
        t.setVencimento(vencimento);
        t.DataDocumento() = QDate(2025, 2, 1);
        t.setValorDocumento(Currency::fromDouble(valor));
        return t;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray fixture(const QString &name)
    {
        return readFile(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/collection/") + name);
    }

    // The records of a file, without their CR LF.
    static QStringList records(const QByteArray &bytes)
    {
        QStringList lines = Cp1252::decode(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Reads a return text through the component, as the return window does.
    void lerRetorno(const QStringList &lines, const QString &name = QStringLiteral("retorno.ret"))
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        f.close();
        boleto.NomeArqRetorno = name;
        boleto.LerRetorno();
    }

    // The message of the Error that the call raises ("" when it raises none).
    template <class F>
    static QString errorOf(F &&call)
    {
        try {
            call();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
};

// Writes a fixed-width record by position, for hand-made return files.
class RecordText
{
public:
    explicit RecordText(int length, QChar fill = ' ') : m_text(length, fill) {}
    RecordText &at(int start, const QString &value)
    {
        m_text.replace(start - 1, value.size(), value);
        return *this;
    }
    operator QString() const { return m_text; }

private:
    QString m_text;
};
