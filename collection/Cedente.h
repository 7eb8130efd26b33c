#pragma once

#include "collection/BoletoTypes.h"

#include <QString>

class TTucaBoleto;

// The payee (cedente/beneficiário) of the collection. Plain properties are public members;
// the three whose writers check or reshape the value are a getter and a setX().
// Agencia and Conta are sized by the selected bank, so the bank is chosen first.
class TTucaCedente
{
public:
    explicit TTucaCedente(TTucaBoleto *owner);

    TTucaBoleto *TucaBoleto() const { return m_boleto; }

    QString CodigoTransmissao;
    QString Logradouro;
    QString Bairro;
    QString NumeroRes;
    QString CEP;
    QString Cidade;
    QString CodigoCedente;
    QString Complemento;
    QString Telefone;
    QString Nome;
    QString FantasiaCedente;
    QString AgenciaDigito;
    QString ContaDigito;
    QString Modalidade;
    QString Convenio;
    uint8_t TipoDocumento = 0;
    TTucaResponEmissao ResponEmissao = TTucaResponEmissao::tbCliEmite;
    TTucaCaracTitulo CaracTitulo = TTucaCaracTitulo::tcSimples;
    TTucaPessoaCedente TipoInscricao = TTucaPessoa::pJuridica;
    QString UF;
    TTucaTipoCarteira TipoCarteira = TTucaTipoCarteira::tctSimples;
    QString DigitoVerificadorAgenciaConta;

    // A number is stored with exactly the bank's digits (zeros on the left); a text that is
    // not a number is kept as written. A number with more digits than the bank's is refused.
    const QString &Agencia() const { return m_agencia; }
    void setAgencia(const QString &value);
    const QString &Conta() const { return m_conta; }
    void setConta(const QString &value);

    // Checked as a CPF (pFisica) or a CNPJ by TipoInscricao, stored with its punctuation;
    // an invalid document raises and leaves the old value. Set TipoInscricao first.
    const QString &CNPJCPF() const { return m_cnpjcpf; }
    void setCNPJCPF(const QString &value);

private:
    TTucaBoleto *m_boleto;
    QString m_agencia;
    QString m_conta;
    QString m_cnpjcpf;
};
