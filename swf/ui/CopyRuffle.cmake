# Copies Ruffle's run-time files (scripts, WebAssembly, licences) from SOURCE
# to DESTINATION, without the source maps.
file(GLOB files ${SOURCE}/*)
list(FILTER files EXCLUDE REGEX "\\.map$")
file(MAKE_DIRECTORY ${DESTINATION})
file(COPY ${files} DESTINATION ${DESTINATION})
