# cmake -D tree=<folder> -P make_link_tree.cmake: the files and Unix
# symbolic links that inside_folder_win32_test opens under Wine, which shows
# a Unix symbolic link as a link. Made afresh each time. The list's folder is
# list/; outside.txt and other/ are beside it.
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/outside.txt "outside")
file(WRITE ${tree}/other/also_outside.txt "also outside")
file(WRITE ${tree}/list/plain.txt "plain")
file(WRITE ${tree}/list/sub/inner.txt "inner")
# Past MAX_PATH (260 characters): a name from the folder on, and a folder.
string(REPEAT a 100 part)
file(WRITE ${tree}/list/${part}/${part}/${part}/long.txt "long")
file(CREATE_LINK sub/inner.txt ${tree}/list/link_in SYMBOLIC)
file(CREATE_LINK sub ${tree}/list/dir_in SYMBOLIC)
file(CREATE_LINK ../outside.txt ${tree}/list/link_out SYMBOLIC)
file(CREATE_LINK ../other ${tree}/list/dir_out SYMBOLIC)
file(CREATE_LINK . ${tree}/list/itself SYMBOLIC)
file(CREATE_LINK nowhere.txt ${tree}/list/dangling SYMBOLIC)
file(CREATE_LINK loop ${tree}/list/loop SYMBOLIC)
# The list's folder reached through a link of the user's.
file(CREATE_LINK list ${tree}/list_link SYMBOLIC)
