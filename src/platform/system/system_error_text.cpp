/*
 * Turns an errno value into a fixed French phrase through one switch, where codes that call for
 * the same words share a case; WriteFailureReason falls back on it for the errors it does not word
 * itself.
 */
#include "platform/system/system_error_text.hpp"

#include <cerrno>

namespace taviro {

std::string SystemErrorText(int errno_value) {
  switch (errno_value) {
    case EACCES:
    case EPERM:
      return "permission refusée";
    case ENOENT:
      return "fichier ou dossier introuvable";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case EISDIR:
      return "c'est un dossier";
    case EEXIST:
      return "le fichier existe déjà";
    case ENOSPC:
      return "disque plein";
    case EDQUOT:
      return "quota de disque dépassé";
    case EFBIG:
      return "fichier trop gros";
    case EROFS:
      return "disque en lecture seule";
    case EIO:
      return "erreur d'entrée-sortie";
    case EPIPE:
      return "le destinataire a fermé la sortie";
    case EBADF:
      return "sortie non ouverte";
    case ENAMETOOLONG:
      return "nom trop long";
    case ELOOP:
      return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case ENOMEM:
      return "mémoire insuffisante";
    case EBUSY:
    case ETXTBSY:
      return "fichier occupé";
    case ENXIO:
    case ENODEV:
      return "périphérique absent";
    // EWOULDBLOCK has the same value on Linux, so it is covered here and a case of its own would
    // not compile.
    case EAGAIN:
      return "sortie pas prête";
    default:
      // The number keeps an unlisted error identifiable: EINVAL, 22 on Linux, gives "erreur
      // système 22".
      return "erreur système " + std::to_string(errno_value);
  }
}

}  // namespace taviro
