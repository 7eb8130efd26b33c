#pragma once

#include <QString>

// The alert texts the generator gives for a field, which the NF-e writer and the processed
// NF-e give in the same words.
namespace gerador_alertas {

inline const QString kNenhumValor = QStringLiteral("Nenhum valor informado");
inline const QString kInvalido = QStringLiteral("Conteúdo inválido");

} // namespace gerador_alertas
