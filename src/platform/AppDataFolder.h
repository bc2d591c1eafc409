#pragma once

#include <QString>

#include <expected>

namespace nilt::AppDataFolder {

// The application's own data folder: the user's XDG data folder
// (XDG_DATA_HOME, else ~/.local/share) + "Nilt". Empty when the system
// knows no data folder for the user. Nothing is created.
QString location();

// The folder of location(), made on demand with mode 0700 (missing parents
// too, as the XDG rules ask). When the folder exists, belongs to the user
// and is open to others, it is closed to 0700 again: it holds tokens and
// endpoint files. Anything else at that path (a file, a folder of another
// user) is an error, and so is a folder that cannot be made; the error is
// an English description naming the path.
std::expected<QString, QString> ensureExists();

} // namespace nilt::AppDataFolder
