#pragma once

#include <QString>

// Checks of the Brazilian document numbers that fiscal documents carry: CPF, CNPJ, the state
// registration (inscrição estadual) by the rules of each UF, GTIN and the GS1 prefix of a
// GTIN. Punctuation (dots, hyphens, slashes, blanks) is ignored. Nothing is raised: a check
// answers with an error message, empty when the number is valid.
class DocumentValidator
{
public:
    enum DocumentType { Cpf, Cnpj, InscricaoEstadual, Gtin, PrefixoGtin };

    // complement: the UF of a state registration; unused by the other types.
    static QString validate(DocumentType type, const QString &document,
                            const QString &complement = QString());

    static bool isValidCpf(const QString &cpf) { return validate(Cpf, cpf).isEmpty(); }
    static bool isValidCnpj(const QString &cnpj) { return validate(Cnpj, cnpj).isEmpty(); }
    // "ISENTO" is accepted as the registration of an exempt party.
    static bool isValidIE(const QString &ie, const QString &uf)
    {
        return validate(InscricaoEstadual, ie, uf).isEmpty();
    }
    static bool isValidGtin(const QString &gtin) { return validate(Gtin, gtin).isEmpty(); }
    static bool isValidGtinPrefix(const QString &gtin)
    {
        return validate(PrefixoGtin, gtin).isEmpty();
    }
};
