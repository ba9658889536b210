# Copies the program folder next to the executable without the sources of
# the plug-ins built into it. Run with -DSOURCE=... -DDESTINATION=...
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION}
  PATTERN CMakeLists.txt EXCLUDE
  PATTERN *.cpp EXCLUDE
  PATTERN *.h EXCLUDE)
