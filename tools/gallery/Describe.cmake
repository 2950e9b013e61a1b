# Writes the descriptor of an archive, as the gallery's asset download page reads it:
#   cmake -DARCHIVE=path -DOUT=path -P Describe.cmake
file(SIZE ${ARCHIVE} size)
file(MD5 ${ARCHIVE} md5)
get_filename_component(name ${ARCHIVE} NAME)
file(WRITE ${OUT} "{\"name\": \"${name}\", \"size\": ${size}, \"md5\": \"${md5}\"}\n")
