# Puts the delivered data (SOURCE) beside the executables (DEST), as the build does at every run,
# without ever overwriting a file there that differs from what was delivered: the program's
# editor saves its archives into that folder, and a build must not undo them. DELIVERED keeps the
# copies last delivered, to tell a file the user changed from one the data folder updated.
# Usage: cmake -DSOURCE=data -DDEST=build/bin -DDELIVERED=build/delivered-data -P copy-data.cmake
file(MAKE_DIRECTORY ${DEST} ${DELIVERED})
file(GLOB names RELATIVE ${SOURCE} ${SOURCE}/*)
set(kept "")
foreach(name IN LISTS names)
    if(IS_DIRECTORY ${SOURCE}/${name})
        continue()
    endif()
    set(take FALSE)
    if(NOT EXISTS ${DEST}/${name})
        set(take TRUE)
    else()
        file(SHA256 ${DEST}/${name} there)
        file(SHA256 ${SOURCE}/${name} delivered)
        set(before "")
        if(EXISTS ${DELIVERED}/${name})
            file(SHA256 ${DELIVERED}/${name} before)
        endif()
        if(there STREQUAL delivered)
            # already the delivered file
        elseif(there STREQUAL before)
            set(take TRUE) # untouched since it was delivered: the new delivery replaces it
        else()
            list(APPEND kept "${name}:${there}")
            continue()
        endif()
    endif()
    if(take)
        file(COPY_FILE ${SOURCE}/${name} ${DEST}/${name})
    endif()
    file(COPY_FILE ${SOURCE}/${name} ${DELIVERED}/${name} ONLY_IF_DIFFERENT)
endforeach()

# Said once for each state of the kept files, not at every build.
set(told "")
if(EXISTS ${DELIVERED}/.kept)
    file(READ ${DELIVERED}/.kept told)
endif()
if(NOT kept STREQUAL told)
    file(WRITE ${DELIVERED}/.kept "${kept}")
    if(kept)
        set(files "")
        foreach(entry IN LISTS kept)
            string(REGEX REPLACE ":.*" "" entry ${entry})
            string(APPEND files " ${entry}")
        endforeach()
        message(WARNING "${DEST} holds files that differ from the delivered ones, kept as they "
                        "are (saved there with the program's editor):${files}. Remove one to "
                        "take the delivered file again.")
    endif()
endif()
