#pragma once

#include "collection/BoletoTypes.h"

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

// The payer (sacado) of a title; owns its guarantor.
class TTucaSacado
{
public:
    TTucaSacadoAvalista SacadoAvalista;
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
    const QString &Avalista() const { return SacadoAvalista.NomeAvalista; }
    void setAvalista(const QString &nome) { SacadoAvalista.NomeAvalista = nome; }
};
