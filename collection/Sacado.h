#pragma once

#include "collection/BoletoTypes.h"
#include "collection/OnDemand.h"

#include <QString>

// The guarantor (sacador/avalista) of a title.
class TTucaSacadoAvalista
{
public:
    TTucaPessoa Pessoa = TTucaPessoa::pFisica;
    QString NomeAvalista;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Email;
    QString Fone;
    QString InscricaoNr;
};

// The payer (sacado) of a title; owns its guarantor, which is made when it is first written.
class TTucaSacado
{
public:
    TTucaSacadoAvalista &SacadoAvalista() { return m_avalista.get(); }
    const TTucaSacadoAvalista &SacadoAvalista() const { return m_avalista.get(); }
    TTucaPessoa Pessoa = TTucaPessoa::pFisica;
    QString NomeSacado;
    QString CNPJCPF;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
    QString CEP;
    QString Email;
    QString Fone;

    // The guarantor's name.
    const QString &Avalista() const { return SacadoAvalista().NomeAvalista; }
    void setAvalista(const QString &nome) { SacadoAvalista().NomeAvalista = nome; }

private:
    OnDemand<TTucaSacadoAvalista> m_avalista;
};
