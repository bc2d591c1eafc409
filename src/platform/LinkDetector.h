#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace nilt::LinkDetector {

// The link-like passages of free text, in order, each as absolute URL text:
// words that start with a scheme and "//", words that start with "www." or
// name a domain followed by a path (both given "http://"), and e-mail
// addresses (given "mailto:"). Brackets, quotes and sentence punctuation
// around a word are not part of its link. Nothing here checks that a link
// is well formed; callers parse what they are given.
std::vector<QString> links(QStringView text);

} // namespace nilt::LinkDetector
