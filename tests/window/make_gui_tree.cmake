# cmake -D tree=<folder> -P make_gui_tree.cmake: the folder where the window
# tests check a list. list/ is the list's folder: the test writes its files
# there and removes them again; link_out is a Unix symbolic link (Wine follows
# it as a link) to outside.txt beside the folder, whose fingerprint is the
# chain case abc's, so that a row that shows it has read outside the folder.
# deep/ holds one file 1000 folders down: its walk takes a while (under Wine
# far longer than the window's status period) before it gives a row.
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/outside.txt "abc")
file(MAKE_DIRECTORY ${tree}/list)
file(CREATE_LINK ../outside.txt ${tree}/list/link_out SYMBOLIC)
string(REPEAT /a 1000 chain)
file(WRITE ${tree}/deep${chain}/deep.txt "abc")
