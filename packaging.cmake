# The Debian package: what `make package` builds with CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME clearlines)
set(CPACK_PACKAGE_VENDOR "clearlines")
set(CPACK_PACKAGE_CONTACT "clearlines maintainers <clearlines@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "removes the lines holding stop words from keyword phrase lists")
set(CPACK_PACKAGE_DESCRIPTION "A window for cleaning lists of search keyword phrases: stop words are
picked by clicking them in the text, and every line holding one of them as a
whole word is left out of the result. clearlines-filter does the same from
the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link come from dpkg-shlibdeps; uchardet, which
# every file read needs, is named as well. Without Qt's own translations the
# standard dialogs would speak English in a Russian window, and without the
# Russian dictionary there are no word forms.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libuchardet0, qttranslations5-l10n, hunspell-ru")
include(CPack)
